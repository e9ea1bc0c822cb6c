/*
 * Keeps one SharedState for the whole program, built on first use; resetShared overwrites it in
 * place.
 */
#include "records.h"

namespace zem {

namespace {
SharedState& instance()
{
    static SharedState state;
    return state;
}
}

SharedState& shared() { return instance(); }

void resetShared() { instance() = SharedState(); }

} // namespace zem
