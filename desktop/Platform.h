#pragma once
// Which window system Qt runs the program on, for the little that only one
// of them needs.

// Whether the program runs as a native Wayland client.
[[nodiscard]] bool OnWayland();
