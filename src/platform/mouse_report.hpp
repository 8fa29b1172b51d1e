#pragma once
// A mouse report of the terminal (xterm's SGR or its older byte form), in
// console cells once the keyboard has placed it.
namespace okupad {

struct MouseReport {
    enum class Action { press, release, motion, wheelUp, wheelDown };
    enum class Button { left, middle, right, none };
    Action action = Action::press;
    Button button = Button::none;
    int row = 0;  // from 1
    int col = 0;
    // A release: where the button went down, so that a drag is told from a click.
    int fromRow = 0;
    int fromCol = 0;

    friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

}  // namespace okupad
