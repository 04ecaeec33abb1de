#pragma once

// Whether a text meant for a Chinese user still holds English words.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kvm2::test {

/// The English words left in a text once the allowed tokens (port names, file names, units,
/// the user's own input) are taken out: every run of two or more ASCII letters. Hexadecimal
/// numbers ("0x2D0") are numbers, not words.
/// Whether what stands in quotes ("..." and “...”), input a message quotes, is looked at.
enum class Quotes { Read, Skipped };

inline QStringList EnglishWords(QString text, const QStringList& allowed = {},
                                Quotes quotes = Quotes::Read) {
    if (quotes == Quotes::Skipped)
        text.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|“[^”]*”")));
    for (const QString& token : allowed)
        text.remove(token);
    text.remove(QRegularExpression(QStringLiteral("0x[0-9A-Fa-f]+")));
    QStringList words;
    QRegularExpressionMatchIterator runs =
        QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).globalMatch(text);
    while (runs.hasNext())
        words.append(runs.next().captured());
    return words;
}

} // namespace kvm2::test

/// Checks that a text holds no English words but the allowed tokens, and names those it holds.
#define KVM2_VERIFY_NO_ENGLISH(text, allowed)                                                      \
    do {                                                                                           \
        const QString checked_ = (text);                                                           \
        const QStringList words_ = kvm2::test::EnglishWords(checked_, allowed);                    \
        QVERIFY2(!checked_.isEmpty(), "the text is empty");                                        \
        QVERIFY2(words_.isEmpty(),                                                                 \
                 qPrintable(QStringLiteral("English words %1 in \"%2\"")                           \
                                .arg(words_.join(QStringLiteral(", ")), checked_)));               \
    } while (false)
