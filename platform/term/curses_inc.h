// <curses.h> for the terminal backend alone, with its function-like macros that collide
// with ordinary C++ names (string::erase, deque::clear, ...) taken out again: this
// backend calls the w-prefixed functions on stdscr instead.
#pragma once
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

#undef clear
#undef erase
#undef move
#undef refresh
#undef timeout
#undef scroll
#undef box
