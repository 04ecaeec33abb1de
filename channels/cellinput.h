#pragma once

#include <QChar>
#include <QValidator>

class QFocusEvent;
class QKeyEvent;

namespace kvm2 {

/// Return or the keypad's Enter, with or without modifiers.
bool IsEnterKey(const QKeyEvent& event);

/// Ctrl+Enter, which ends a cell editor by filling its text into every selected cell of the
/// column. An editor accepts its shortcut override, so that the Edit menu's Fill Selection, which
/// would end the edit first as every command does, leaves it to the editor.
bool IsFillKey(const QKeyEvent& event);

/// True when a cell editor losing the focus is the user leaving it: focus that moves to a popup
/// or to another application is not.
bool LeavesEditor(const QFocusEvent& event);

/// The one character a key press types, the keypad's decimal key always giving "."; a null
/// QChar for keys that type nothing (arrows, Enter, shortcuts with Ctrl or Alt).
QChar TypedCharacter(const QKeyEvent& event);

/// Keeps a cell editor's text to the characters of its column, however they arrive (typed,
/// pasted, from an input method); name texts are upper-cased on the way in.
class CellTextValidator : public QValidator {
    Q_OBJECT
public:
    enum Kind { Frequency, Name };

    explicit CellTextValidator(QObject* parent = nullptr) : QValidator(parent) {}

    void setKind(Kind kind) { kind_ = kind; }
    Kind kind() const { return kind_; }

    State validate(QString& input, int& pos) const override;

private:
    Kind kind_ = Frequency;
};

} // namespace kvm2
