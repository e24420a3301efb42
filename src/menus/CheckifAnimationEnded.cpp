/*
 * Lets the flag be set by operation name; a name that matches neither operation leaves it
 * unchanged and is reported as unknown.
 */
#include "menus/CheckifAnimationEnded.hpp"

namespace game {

platform::InvokeResult CheckifAnimationEnded::invoke(std::string_view operation, std::string_view) {
    if (operation == "TriggerboolClosed")
        TriggerboolClosed();
    else if (operation == "TriggerboolOpen")
        TriggerboolOpen();
    else
        return platform::InvokeResult::UnknownOperation;
    return platform::InvokeResult::Done;
}

}  // namespace game
