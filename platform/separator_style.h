#pragma once

// How paths are split: at "/" (POSIX), or at "\" and ":" (Windows).
enum class SeparatorStyle { Posix, Windows };

constexpr SeparatorStyle NativeSeparatorStyle()
{
#ifdef _WIN32
    return SeparatorStyle::Windows;
#else
    return SeparatorStyle::Posix;
#endif
}

constexpr char SeparatorOf(SeparatorStyle style) { return style == SeparatorStyle::Windows ? '\\' : '/'; }

// The separator this system's paths are built with.
inline constexpr char kNativeSeparator = SeparatorOf(NativeSeparatorStyle());
