#pragma once

#include "core/textid.h"

#include <QMetaType>
#include <QString>

#include <vector>

namespace kvm2 {

/// Something the program tells the user, kept as a text of the table and the values that fill
/// it until it is shown: whoever shows it puts it into words, in the language of its window or
/// of its command line. A value is itself a message, or words shown as they are.
class Message {
public:
    /// No message: the empty text in every language.
    Message() = default;
    /// The table's text, its %1 to %9 filled with the values in turn. A language's text may
    /// leave a value out: the Chinese of the serial layer's English words, say.
    Message(TextId text, std::vector<Message> values = {});
    /// Words shown as they are in every language: a port, a number, an address, a path, the
    /// system's own description of a failure.
    Message(QString verbatim);

    bool isEmpty() const { return text_ == TextId::NoText && verbatim_.isEmpty(); }
    /// The message in a language (see Language).
    QString text(int language) const;

private:
    TextId text_ = TextId::NoText;
    QString verbatim_;
    std::vector<Message> values_;
};

} // namespace kvm2

Q_DECLARE_METATYPE(kvm2::Message)
