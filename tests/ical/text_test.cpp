// Code page 437 and UTF-8: every byte goes out as its glyph and comes back as itself;
// what has no byte becomes '?' and says so.
#include "ical/text.h"

#include <gtest/gtest.h>

#include <string>

namespace memora::ical {
namespace {

TEST(Cp437Text, EveryByteButZeroComesBackAsItself) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    bool lossy = false;
    EXPECT_EQ(utf8_to_cp437(cp437_to_utf8(all), &lossy), all);
    EXPECT_FALSE(lossy);
}

TEST(Cp437Text, GlyphsAsTheScreenShowsThem) {
    const struct {
        std::string bytes, utf8;
    } cases[] = {
        {"Caf\x82", "Café"},
        {"\x9c"
         "5",
         "£5"},
        {"\x07\x1b\x0c", "•←♀"},
        {std::string("a\0b", 3), "a b"},  // byte 0 shows as a blank
        {"\xb3\xc4\xdb", "│─█"},
    };
    for (const auto& c : cases) EXPECT_EQ(cp437_to_utf8(c.bytes), c.utf8) << c.utf8;
}

TEST(Cp437Text, WhatHasNoByteBecomesAQuestionMark) {
    const struct {
        std::string utf8, bytes;
    } cases[] = {
        {"日本", "??"},                         // no such glyph
        {"\xf0\x9f\x8e\x89 party", "? party"},  // outside the basic plane
        {"\xc3", "?"},                          // cut short
        {"\xc0\xaf", "??"},                     // an overlong '/'
        {"\xed\xa0\x80", "???"},                // a surrogate
        {"a\xffz", "a?z"},                      // not UTF-8 at all
        {"tab\there", "tab?here"},              // a control character has no glyph of its own
    };
    for (const auto& c : cases) {
        bool lossy = false;
        EXPECT_EQ(utf8_to_cp437(c.utf8, &lossy), c.bytes) << c.utf8;
        EXPECT_TRUE(lossy) << c.utf8;
    }
}

}  // namespace
}  // namespace memora::ical
