#pragma once

// kvm2-radio-sim run as a child process for the communication tests.

#include "core/radioimage.h"
#include "storage/datafile.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <QtTest>

#include <memory>

// The simulated radio is built where there are pseudo-terminals; Windows has none. (Wine starts
// a Linux simulator, but a Windows program under it can neither wait for serial events on its
// pseudo-terminal nor stop it.) Without one, the tests that talk to it say so and are skipped.
#ifdef KVM2_RADIO_SIM_PATH
#define KVM2_SKIP_WITHOUT_SIMULATOR()                                                              \
    do {                                                                                           \
    } while (false)
#else
#define KVM2_SKIP_WITHOUT_SIMULATOR()                                                              \
    QSKIP("no simulated radio on this system: it needs a pseudo-terminal, which Windows lacks")
#endif

namespace kvm2::test {

/// A simulated radio on a pseudo-terminal; stopped (and its dump written) when destroyed.
class SimRadio {
public:
    SimRadio() = default;
    SimRadio(const SimRadio&) = delete;
    SimRadio& operator=(const SimRadio&) = delete;
    ~SimRadio() { stop(); }

    /// Starts the simulator with these options and waits for the device path it prints; with
    /// radios above 1, runs that many radios (--count) and waits for every path.
    bool start(const QStringList& options, int radios = 1) {
        stop();
        devices_.clear();
        log_.clear();
#ifndef KVM2_RADIO_SIM_PATH
        Q_UNUSED(options);
        Q_UNUSED(radios);
        return false;
#else
        process_ = std::make_unique<QProcess>();
        process_->setProcessChannelMode(QProcess::SeparateChannels);
        QStringList arguments = options;
        if (radios > 1)
            arguments << QStringLiteral("--count") << QString::number(radios);
        process_->start(QStringLiteral(KVM2_RADIO_SIM_PATH), arguments);
        if (!process_->waitForStarted(10000))
            return false;
        while (devices_.size() < radios) {
            while (!process_->canReadLine())
                if (!process_->waitForReadyRead(10000))
                    return false;
            const QString device = QString::fromLocal8Bit(process_->readLine()).trimmed();
            if (device.isEmpty())
                return false;
            devices_.append(device);
        }
        return true;
#endif
    }

    /// The device path the simulator printed (the first radio's, with several).
    QString device() const {
        return devices_.value(0);
    }
    /// Every radio's device path, radio 1 first.
    const QStringList& devices() const {
        return devices_;
    }

    /// What the simulator wrote on standard error so far, as --verbose logs every frame there.
    QString log() {
        if (process_)
            log_ += QString::fromLocal8Bit(process_->readAllStandardError());
        return log_;
    }

    /// Waits for the simulator to end by itself (after a hang-up, or --quit-after-sessions);
    /// true when it exited normally with status 0.
    bool waitForExit(int timeoutMs = 20000) {
        if (!process_)
            return false;
        if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(timeoutMs))
            return false;
        return process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
    }

    /// Ends the simulator as a user would (SIGTERM), so that it writes its --dump file.
    bool stop() {
        if (!process_)
            return true;
        if (process_->state() != QProcess::NotRunning) {
            process_->terminate();
            if (!process_->waitForFinished(10000)) {
                process_->kill();
                process_->waitForFinished(10000);
            }
        }
        const bool clean =
            process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
        log();
        process_.reset();
        return clean;
    }

private:
    std::unique_ptr<QProcess> process_;
    QStringList devices_;
    QString log_;
};

/// An image of pseudo-random bytes, different for each seed.
inline RadioImage RandomImage(quint32 seed) {
    QRandomGenerator random(seed);
    RadioImage image;
    for (int a = 0; a < RadioImage::Size; ++a)
        image.set(a, static_cast<std::uint8_t>(random.bounded(256)));
    return image;
}

/// Writes the image as a data file; false when it cannot be written.
inline bool SaveImageFile(const QString& path, const RadioImage& image) {
    return WriteDataFile(path, image).ok;
}

/// The image of a data file (an erased image when it cannot be read).
inline RadioImage LoadImageFile(const QString& path) {
    const LoadResult loaded = LoadDataFile(path);
    return loaded.status == LoadStatus::Ok ? loaded.image : RadioImage();
}

} // namespace kvm2::test
