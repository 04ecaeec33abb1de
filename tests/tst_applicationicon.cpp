// The program's icon: drawn in every size, on the windows the program opens, in the About box.
#include "channels/channelwindow.h"
#include "core/texts.h"
#include "mainwindowsuite.h"
#include "shell/aboutdialog.h"
#include "shell/applicationicon.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

using namespace kvm2;

namespace {

// The pixels of an icon at one size, as a title bar or a task bar shows them.
QImage Pixels(const QIcon& icon, int size) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Pixels(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels at least half covered: edges are smoothed, more so the smaller the size.
int CoveredPixels(const QImage& image) {
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) >= 128 ? 1 : 0;
    return covered;
}

// The icon of the first modal window that opens while it lives; it closes that window.
class ModalIconRecorder : public QObject {
public:
    ModalIconRecorder() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !className.isEmpty())
                return;
            className = QString::fromLatin1(dialog->metaObject()->className());
            icon = Pixels(dialog->windowIcon(), 32);
            dialog->reject();
        });
        timer_.start(10);
    }

    QString className;
    QImage icon;

private:
    QTimer timer_;
};

} // namespace

class TestApplicationIcon : public test::MainWindowSuite {
    Q_OBJECT

private slots:
    // The first test to start the program: the icon comes with the start-up.
    void windowsOfTheStartUp() {
        QVERIFY(QApplication::windowIcon().isNull());
        MainWindow& window = startMainWindow();
        const QImage expected = Pixels(ApplicationIcon(), 32);
        QCOMPARE(Pixels(QApplication::windowIcon(), 32), expected);
        QCOMPARE(Pixels(window.windowIcon(), 32), expected);
        QVERIFY(window.channelWindow().isVisible());
        QCOMPARE(Pixels(window.channelWindow().windowIcon(), 32), expected);
        const QMessageBox withoutParent(QMessageBox::Warning, QStringLiteral("KV-M2"),
                                        QStringLiteral("File has been modified, save it now?"));
        QCOMPARE(Pixels(withoutParent.windowIcon(), 32), expected);
    }

    void everySize_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void everySize() {
        QFETCH(int, size);
        const QIcon icon = ApplicationIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = Pixels(icon, size);
        QCOMPARE(image.size(), QSize(size, size));
        // A radio standing in the square: solid in the middle, nothing in the corners.
        QCOMPARE(qAlpha(image.pixel(size / 2, size * 3 / 4)), 255);
        QCOMPARE(qAlpha(image.pixel(0, size - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, 0)), 0);
        QVERIFY(CoveredPixels(image) > size * size / 4);
    }

    void aboutBoxShowsIcon_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("English") << int(English);
        QTest::newRow("Chinese") << int(Chinese);
    }

    void aboutBoxShowsIcon() {
        QFETCH(int, language);
        AboutDialog about(language);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* icon = about.findChild<QLabel*>(QStringLiteral("iconLabel"));
        auto* text = about.findChild<QLabel*>(QStringLiteral("aboutLabel"));
        QVERIFY(icon);
        QVERIFY(text);
        QVERIFY(icon->isVisible());
        QCOMPARE(Pixels(icon->pixmap()), Pixels(ApplicationIcon(), 64));
        QVERIFY(icon->geometry().right() < text->geometry().left());
    }

    void desktopEntryOfTheProgram() {
        startMainWindow();
        const QString id = QApplication::desktopFileName();
        QVERIFY(!id.isEmpty());
        QFile entry(QStringLiteral(KVM2_DESKTOP_DIR "/") + id + QStringLiteral(".desktop"));
        QVERIFY2(entry.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(entry.fileName()));
        const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.contains(QStringLiteral("Icon=") + id));
        QVERIFY(lines.contains(QStringLiteral("Exec=kvm2 %f")));
        // The data files' type, as the MIME type file declares it, opens with the program.
        QFile types(QStringLiteral(KVM2_DESKTOP_DIR "/") + id + QStringLiteral(".mime.xml"));
        QVERIFY(types.open(QIODevice::ReadOnly | QIODevice::Text));
        QVERIFY(types.readAll().contains("<mime-type type=\"application/x-kvm2-data\">"));
        QVERIFY(lines.contains(QStringLiteral("MimeType=application/x-kvm2-data;")));
    }

    void dialogsOfTheMenus_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("About") << "actionAbout"
                               << "kvm2::AboutDialog";
        QTest::newRow("Model") << "actionModel"
                               << "kvm2::ModelDialog";
    }

    void dialogsOfTheMenus() {
        QFETCH(QString, action);
        QFETCH(QString, dialog);
        startMainWindow();
        ModalIconRecorder recorder;
        window_->bars().action(action)->trigger();
        QCOMPARE(recorder.className, dialog);
        QCOMPARE(recorder.icon, Pixels(ApplicationIcon(), 32));
    }
};

QTEST_MAIN(TestApplicationIcon)
#include "tst_applicationicon.moc"
