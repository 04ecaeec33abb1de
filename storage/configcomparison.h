#pragma once

#include "core/channelrecord.h"
#include "core/radioimage.h"
#include "core/texttable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kvm2 {

/// One channel whose records differ between two configurations.
struct ChannelDifference {
    int channel = 0;
    ChannelRecord a;
    ChannelRecord b;
    /// The grid columns (ColRx-ColName) of the fields that differ, ascending; ColChannel alone
    /// when one side is empty and the other programmed, which is one difference.
    QList<int> columns;
};

/// One optional feature whose selection differs (the feature and selections of
/// settings/optionalfeatures.h).
struct FeatureDifference {
    int feature = 0;
    int a = 0;
    int b = 0;
};

/// What two configurations hold differently, in the terms the program edits them in.
struct ConfigComparison {
    QList<ChannelDifference> channels; ///< ascending channel numbers
    QList<FeatureDifference> features; ///< in the order of the optional-features window
    bool same() const { return channels.isEmpty() && features.isEmpty(); }
};

/// Compares the 128 channel records and the optional features of two images. Channels are
/// compared as records, field by field; the raster code and bits no field shows do not count,
/// nor, beside an empty record, anything but its name. Features are compared as the window
/// selects them.
ConfigComparison CompareConfigurations(const RadioImage& a, const RadioImage& b);

/// The word that names a grid column in a difference line: "rx", "beat-shift", "channel".
QString ChannelFieldKeyword(int column);
/// The word that names an optional feature in a difference line: "sq-level", "vox-inhibit".
QString FeatureKeyword(int feature);

/// One line "CHANNEL FIELD A B" per difference (features as "features NAME A B"): keywords,
/// and the values as the grid and the optional-features window show them in the language. A
/// value that is empty or holds a blank or a double quote is written in double quotes, with
/// its double quotes doubled.
QStringList DifferenceLines(const ConfigComparison& comparison, int language);

/// The differing channels side by side: the channel number, the grid texts of nameA's side,
/// then of nameB's, the differing fields marked on both sides (a whole row for a channel that
/// is empty on one side). The column groups name the sides.
TextTable ChannelComparisonTable(const ConfigComparison& comparison, int language,
                                 const QString& nameA, const QString& nameB);
/// The differing optional features: label, nameA's entry, nameB's entry, the entries marked.
TextTable FeatureComparisonTable(const ConfigComparison& comparison, int language,
                                 const QString& nameA, const QString& nameB);

/// Both tables as CSV (CRLF line ends): the channels' side names, headers and rows, an empty
/// line, then the features' header and rows.
QString ComparisonCsvText(const ConfigComparison& comparison, int language, const QString& nameA,
                          const QString& nameB);

} // namespace kvm2
