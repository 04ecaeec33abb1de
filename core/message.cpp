#include "core/message.h"

#include "core/texts.h"

#include <utility>

namespace kvm2 {

namespace {

bool IsHan(QChar c) {
    return c.script() == QChar::Script_Han;
}

bool IsLatinLetterOrDigit(QChar c) {
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

// Chinese sets a space between a Chinese character and a Latin letter or digit ("信道 57"). A
// value cannot know what stands beside it in the text around it, so the space goes in where
// the two meet.
bool NeedsSpace(QChar before, QChar after) {
    return (IsHan(before) && IsLatinLetterOrDigit(after)) ||
           (IsLatinLetterOrDigit(before) && IsHan(after));
}

} // namespace

Message::Message(TextId text, std::vector<Message> values)
    : text_(text), values_(std::move(values)) {}

Message::Message(QString verbatim) : verbatim_(std::move(verbatim)) {}

QString Message::text(int language) const {
    if (text_ == TextId::NoText)
        return verbatim_;
    const QString pattern = LoadText(text_, language);
    const bool spaced = language == Chinese;
    QString filled;
    // One pass, so that a value holding "%1" (a path, say) is never filled in again.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        const int n = c == u'%' && i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        if (n < 1 || n > int(values_.size())) {
            filled += c;
            continue;
        }
        const QString value = values_[n - 1].text(language);
        if (spaced && !filled.isEmpty() && !value.isEmpty() &&
            NeedsSpace(filled.back(), value.front()))
            filled += u' ';
        filled += value;
        ++i;
        if (spaced && !value.isEmpty() && i + 1 < pattern.size() &&
            NeedsSpace(value.back(), pattern.at(i + 1)))
            filled += u' ';
    }
    return filled;
}

} // namespace kvm2
