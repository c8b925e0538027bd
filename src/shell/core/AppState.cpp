/*
 * A function-local static gives exactly one AppState, built on first call.
 */
#include "AppState.h"

namespace orv::shell {

AppState &appState()
{
    static AppState state;
    return state;
}

} // namespace orv::shell
