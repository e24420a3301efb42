#pragma once
// One counter for "something that could show on screen changed". Every setter that can change a
// picture (transform, active flag, sprite, material, UI property) bumps it; the renderer remembers the
// value it last drew and recomposes nothing while the value stays the same. A counter is cheaper and
// harder to get wrong than dirty flags spread over every object.
#include <cstdint>

namespace platform {

namespace detail {
inline std::uint64_t visualRevisionCounter = 1;
}

inline std::uint64_t visualRevision() { return detail::visualRevisionCounter; }
inline void markVisualChange() { ++detail::visualRevisionCounter; }

}  // namespace platform
