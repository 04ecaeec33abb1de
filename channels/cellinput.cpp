#include "channels/cellinput.h"

#include "core/tonetable.h"

#include <QKeyEvent>

namespace kvm2 {

QChar TypedCharacter(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return QChar();
    // Some keyboard layouts put a comma on the keypad's decimal key; a frequency wants a point.
    if ((event.modifiers() & Qt::KeypadModifier) &&
        (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma))
        return QLatin1Char('.');
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return QChar();
    return text.at(0);
}

bool IsFrequencyCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.';
}

QChar NameCharacter(QChar c) {
    const QChar upper = (c >= u'a' && c <= u'z') ? QChar(c.unicode() - (u'a' - u'A')) : c;
    return NameCharset::code(upper) == NameCharset::NoCharacter ? QChar() : upper;
}

QValidator::State CellTextValidator::validate(QString& input, int& /*pos*/) const {
    for (QChar& c : input) {
        if (kind_ == Frequency) {
            if (!IsFrequencyCharacter(c))
                return Invalid;
        } else {
            const QChar nameChar = NameCharacter(c);
            if (nameChar.isNull())
                return Invalid;
            c = nameChar;
        }
    }
    return Acceptable;
}

} // namespace kvm2
