#pragma once

#include "core/radioimage.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kvm2 {

/// The process-wide application values.
struct AppState {
    QStringList BandNames; ///< band texts 1-13, held at list positions 0-12
    QString DataFilePath = QStringLiteral("Untitled.dat");
    quint8 PortNumber = 1;
    quint8 LanguageIndex = 0;
    quint8 ModelIndex = 4;
    quint8 CurrentRow = 1;
    quint8 CurrentCol = 1;
    qint16 BandLowerMHz = 100;
    qint16 BandUpperMHz = 550;
    qint16 OffsetLimitMHz = 450;
    quint8 ChannelCount = 128;
    quint8 CloneDirection = 0;
};

/// The name a data file has until it is first saved or opened.
inline QString UntitledFileName() {
    return QStringLiteral("Untitled.dat");
}

/// The 13 band descriptions of the model dialog, band 1 first.
QStringList DefaultBandNames();

/// ModelIndex from the stored "Model" text: 4 when empty, else its rounded value AND 15.
quint8 ModelIndexFromSetting(const QString& text);
/// LanguageIndex from the stored "Language" text: 0 when empty, else its value; values other
/// than 0 and 1 (no such language) read as English.
quint8 LanguageIndexFromSetting(const QString& text);

/// The image, its shadow copy and the application state: one instance per program.
class Workspace {
public:
    RadioImage image;
    RadioImage shadow;
    AppState state;
    /// The image as the last completed read from the radio in this run left it.
    std::optional<RadioImage> lastReadImage;

    /// Start-up steps: settings conversion, band names, untitled file, fresh image, shadow copy.
    void StartUp(const QString& modelSetting, const QString& languageSetting);

    void InitImage() { kvm2::InitImage(image); }
    void ResetBandLimits();
    void CopyImageToShadow() { shadow = image; }
    bool ImageChanged() const { return image != shadow; }
    /// The main window caption; drops one trailing backslash from DataFilePath itself.
    QString BuildTitle();

    /// The decimal text of the model byte, as stored under "Model" at exit.
    QString ModelSettingText() const;
    /// The decimal text of LanguageIndex, as stored under "language" at exit.
    QString LanguageSettingText() const { return QString::number(state.LanguageIndex); }
};

} // namespace kvm2
