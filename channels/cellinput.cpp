#include "channels/cellinput.h"

#include "channels/channelrules.h"

#include <QKeyEvent>

namespace kvm2 {

bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool IsFillKey(const QKeyEvent& event) {
    return IsEnterKey(event) && (event.modifiers() & Qt::ControlModifier);
}

bool LeavesEditor(const QFocusEvent& event) {
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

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
