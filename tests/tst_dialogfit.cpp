// Every dialog and child window of the program on the smallest screen it is made for, 1024x768
// (see SCREENS in tests/CMakeLists.txt), in both languages, with the long device names of USB
// serial adapters pinned to every port slot.
#include "comm/portslots.h"
#include "core/texts.h"
#include "mainwindowsuite.h"
#include "modaldialoghelper.h"
#include "storage/regkeys.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kvm2;
using namespace kvm2::test;

namespace {

// The name Linux gives a USB serial adapter by its kind and serial number, 90 characters; the
// slots differ only near the end.
QString AdapterPath(int slot) {
    return QStringLiteral("/dev/serial/by-id/usb-Silicon_Labs_CP2102N_USB_to_UART_Bridge_"
                          "Controller_A502%1-if00-port0")
        .arg(slot, 2, 10, QLatin1Char('0'));
}

// What a desktop shows of a window: its frame, with a title bar on top where the platform
// draws none around it (the offscreen one). A child window of the work area draws its own.
QRect FrameAsShown(const QWidget& window) {
    if (!window.isWindow())
        return QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
    QRect frame = window.frameGeometry();
    if (frame == window.geometry())
        frame.setTop(frame.top() - window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    return frame;
}

QString Describe(const QRect& r) {
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

} // namespace

class TestDialogFit : public MainWindowSuite {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogFitsTheScreen_data();
    void dialogFitsTheScreen();
    void childWindowFitsTheWorkArea_data();
    void childWindowFitsTheWorkArea();
    void longDeviceNamesAreElided_data();
    void longDeviceNamesAreElided();

private:
    // The window's frame and every button on it inside the screen's available area, and for a
    // child window of the work area inside the work area.
    void VerifyFits(const QWidget& window);

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestDialogFit::initTestCase() {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QVERIFY2(screen == QSize(1024, 768),
             "run with -platform offscreen:configfile=tests/data/screens/1024x768.json");
}

void TestDialogFit::init() {
    for (const char* name : {"Model", "Language"})
        QVERIFY(WriteProgramSetting(QLatin1String(name), QString()));
    for (int slot = 1; slot <= PortSlotCount; ++slot)
        QVERIFY(SetPortPin(slot, AdapterPath(slot)));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestDialogFit::cleanup() {
    window_.reset();
    for (int slot = 1; slot <= PortSlotCount; ++slot)
        QVERIFY(SetPortPin(slot, QString()));
    dir_.reset();
}

void TestDialogFit::VerifyFits(const QWidget& window) {
    const QRect available = window.screen()->availableGeometry();
    const QRect frame = FrameAsShown(window);
    QVERIFY2(available.contains(frame),
             qPrintable(QStringLiteral("%1 in %2").arg(Describe(frame), Describe(available))));
    const QMdiArea* area = nullptr;
    if (auto* child = qobject_cast<const QMdiSubWindow*>(&window))
        area = child->mdiArea();
    const QRect workArea =
        area ? QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size())
             : available;
    QVERIFY2(workArea.contains(frame),
             qPrintable(QStringLiteral("%1 in %2").arg(Describe(frame), Describe(workArea))));
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(workArea.contains(place), qPrintable(button->objectName()));
    }
}

void TestDialogFit::dialogFitsTheScreen_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tool");
    const std::pair<const char*, const char*> dialogs[] = {
        {"port dialog", "actionCommunicationPort"},
        {"read dialog", "actionReadFromRadio"},
        {"write dialog", "actionWriteToRadio"},
        {"batch write window", "actionWriteToSeveral"},
        {"model dialog", "actionModel"},
        {"import report", "actionImportCsv"},
        {"about dialog", "actionAbout"},
        {"test mode", "actionTestMode"},
        {"print dialog", "actionPrint"},
        {"print preview", "actionPrintPreview"},
    };
    for (const auto& [name, tool] : dialogs) {
        QTest::addRow("%s, English", name) << int(English) << QString::fromLatin1(tool);
        QTest::addRow("%s, Chinese", name) << int(Chinese) << QString::fromLatin1(tool);
    }
}

void TestDialogFit::dialogFitsTheScreen() {
    QFETCH(int, language);
    QFETCH(QString, tool);
#ifdef Q_OS_WIN
    if (tool == QLatin1String("actionPrint"))
        QSKIP("the print dialog of Windows is the system's own, which sizes itself");
#endif
    startMainWindow(language);
    // A list with a report line for every row: none of its frequencies is the radio's.
    const QString csv = dir_->filePath(QStringLiteral("channels.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode\n");
    for (int row = 1; row <= 128; ++row)
        file.write(QStringLiteral("%1,LONG CHANNEL NAME %1,29.%2,,0.000000,,88.5,88.5,AM\n")
                       .arg(row)
                       .arg(row, 3, 10, QLatin1Char('0'))
                       .toLatin1());
    file.close();
    dialogs_->openAnswer = csv;

    ModalDialogDriver driver([&](QDialog* dialog) { VerifyFits(*dialog); });
    window_->bars().action(tool)->trigger();
    QCOMPARE(driver.driven(), 1);
}

void TestDialogFit::childWindowFitsTheWorkArea_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("window");
    const std::tuple<const char*, const char*, const char*> windows[] = {
        {"optional features", "actionOptionalFeatures", "optionsWindow"},
        {"batch edit", "actionBatchEdit", "batchEditWindow"},
    };
    for (const auto& [name, tool, window] : windows) {
        QTest::addRow("%s, English", name)
            << int(English) << QString::fromLatin1(tool) << QString::fromLatin1(window);
        QTest::addRow("%s, Chinese", name)
            << int(Chinese) << QString::fromLatin1(tool) << QString::fromLatin1(window);
    }
}

void TestDialogFit::childWindowFitsTheWorkArea() {
    QFETCH(int, language);
    QFETCH(QString, tool);
    QFETCH(QString, window);
    startMainWindow(language);
    window_->bars().action(tool)->trigger();
    auto* child = window_->findChild<QMdiSubWindow*>(window);
    QVERIFY(child);
    QVERIFY(QTest::qWaitForWindowExposed(child));
    VerifyFits(*child);
}

void TestDialogFit::longDeviceNamesAreElided_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("firstLabel"); // the objectName number of slot 1's label
    const std::tuple<const char*, const char*, int> dialogs[] = {
        {"port dialog", "actionCommunicationPort", 0},
        {"batch write window", "actionWriteToSeveral", 1},
    };
    for (const auto& [name, tool, first] : dialogs) {
        QTest::addRow("%s, English", name) << int(English) << QString::fromLatin1(tool) << first;
        QTest::addRow("%s, Chinese", name) << int(Chinese) << QString::fromLatin1(tool) << first;
    }
}

void TestDialogFit::longDeviceNamesAreElided() {
#ifdef Q_OS_WIN
    QSKIP("a port slot on Windows is its COM port, whatever is pinned");
#endif
    QFETCH(int, language);
    QFETCH(QString, tool);
    QFETCH(int, firstLabel);
    startMainWindow(language);
    QStringList shown;
    ModalDialogDriver driver([&](QDialog* dialog) {
        for (int slot = 1; slot <= PortSlotCount; ++slot) {
            const QString name = QStringLiteral("deviceLabel%1").arg(slot - 1 + firstLabel);
            const auto* label = dialog->findChild<QLabel*>(name);
            QVERIFY2(label, qPrintable(name));
            const QString device = AdapterPath(slot);
            const QStringList ends = label->text().split(QChar(0x2026));
            QCOMPARE(ends.size(), 2);
            QVERIFY2(ends.at(0).size() > 8 && device.startsWith(ends.at(0)),
                     qPrintable(label->text()));
            QVERIFY2(ends.at(1).size() > 8 && device.endsWith(ends.at(1)),
                     qPrintable(label->text()));
            // The whole name, with where it is set, in the dialog's language.
            QCOMPARE(label->toolTip(), LoadText(TextId::PinnedDeviceTip, language)
                                           .arg(device, QStringLiteral("Port%1").arg(slot)));
            shown.append(label->text());
        }
    });
    window_->bars().action(tool)->trigger();
    QCOMPARE(driver.driven(), 1);
    // What is left of each name still tells the adapters apart.
    QCOMPARE(QSet<QString>(shown.cbegin(), shown.cend()).size(), PortSlotCount);
}

QTEST_MAIN(TestDialogFit)
#include "tst_dialogfit.moc"
