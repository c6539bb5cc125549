#pragma once

#include <QApplication>
#include <QObject>
#include <exception>
#include <type_traits>

namespace vorn {

// The one place where an error thrown in a button, menu or grid handler ends (a table held
// by another program, a damaged table, a failed write): the error's message is shown in the
// program's message box and the program goes on. The rows that the datasets of the handler's
// window were editing are cancelled, so that no later move of a cursor posts them
// half-written; the window stays open and usable.
void reportHandlerFailure(QObject* owner, const std::exception& error);

// Runs a handler of owner under that net.
template <class Handler>
void runGuarded(QObject* owner, Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        reportHandlerFailure(owner, error);
    }
}

// Connects a signal to a handler under the net: a member function of the receiver or a
// callable, either taking no arguments.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] {
        runGuarded(receiver, [&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (receiver->*handler)();
            else
                handler();
        });
    });
}

// The program's application object: an error that escapes a handler not connected through
// connectHandler ends in the same net instead of ending the program.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vorn
