#pragma once

#include "core/clonedirection.h"
#include "core/modelbands.h"
#include "core/radioimage.h"

#include <QString>
#include <QStringList>

#include <optional>

class QLocale;

namespace kvm2 {

/// The process-wide application values.
struct AppState {
    QStringList bandNames; ///< band texts 1-13, held at list positions 0-12
    QString dataFilePath = QStringLiteral("Untitled.dat");
    quint8 portNumber = 1;
    quint8 languageIndex = 0;
    quint8 modelIndex = 4;
    quint8 currentRow = 1;
    quint8 currentCol = 1;
    qint16 bandLowerMHz = LowestBandMHz;
    qint16 bandUpperMHz = HighestBandMHz;
    qint16 offsetLimitMHz = 450;
    quint8 channelCount = 128;
    CloneDirection cloneDirection = CloneDirection::Read;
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
/// LanguageIndex where none is stored: the first of the locale's languages, in the user's order
/// of preference, that the program has (Chinese for any zh, English); English when none is.
quint8 LanguageIndexForLocale(const QLocale& locale);

/// The image, its shadow copy and the application state: one instance per program.
class Workspace {
public:
    RadioImage image;
    RadioImage shadow;
    AppState state;
    /// The image as the last completed read from the radio in this run left it.
    std::optional<RadioImage> lastReadImage;

    /// Start-up steps: settings conversion, band names, untitled file, fresh image, shadow copy.
    /// Without a stored language the window's follows the system's (QLocale()).
    void startUp(const QString& modelSetting, const QString& languageSetting);

    void initImage() { kvm2::InitImage(image); }
    void resetBandLimits();
    void copyImageToShadow() { shadow = image; }
    bool imageChanged() const { return image != shadow; }
    /// The main window caption; drops one trailing backslash from DataFilePath itself.
    QString buildTitle();

    /// The decimal text of the model byte, as stored under "Model" at exit.
    QString modelSettingText() const;
    /// The decimal text of LanguageIndex, as stored under "language" at exit.
    QString languageSettingText() const { return QString::number(state.languageIndex); }
};

} // namespace kvm2
