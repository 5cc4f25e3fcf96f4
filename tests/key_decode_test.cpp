// The terminal key decoder: every dialect's sequences to PC keys, the quiet time that
// tells a lone Esc from Alt, UTF-8, mouse reports, and input split across reads.
#include "platform/term/key_decode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace memora::platform::term {
namespace {

using Events = std::vector<InputEvent>;

InputEvent ext(int scan) { return InputEvent::of(Key::ext(static_cast<std::uint8_t>(scan))); }
InputEvent chr(int code) { return InputEvent::of(Key::chr(static_cast<std::uint8_t>(code))); }
InputEvent press(int row, int col) { return InputEvent::press(row, col); }

// Everything the bytes give once the input has been quiet long enough.
Events decode(const std::string& bytes) {
    KeyDecoder d;
    d.feed(bytes, 0);
    Events out = d.take(0);
    for (const InputEvent& e : d.take(1.0)) out.push_back(e);
    return out;
}

std::string show(const Events& events) {
    std::string s;
    for (const InputEvent& e : events) {
        if (e.type == InputEvent::Type::Press) {
            s += "press(" + std::to_string(e.row) + "," + std::to_string(e.col) + ") ";
        } else {
            s += (e.key.extended ? "ext " : "chr ") + std::to_string(e.key.code) + " ";
        }
    }
    return s;
}

struct Case {
    const char* bytes;
    Events want;
};

// Sequences that arrive whole: each must be decided at once, without the Esc delay.
const Case COMPLETE[] = {
    // arrows: normal and application cursor mode, Shift held, rxvt's Shift
    {"\x1b[A", {ext(72)}},
    {"\x1b[B", {ext(80)}},
    {"\x1b[C", {ext(77)}},
    {"\x1b[D", {ext(75)}},
    {"\x1bOA", {ext(72)}},
    {"\x1bOB", {ext(80)}},
    {"\x1bOC", {ext(77)}},
    {"\x1bOD", {ext(75)}},
    {"\x1b[1;2A", {ext(72)}},
    {"\x1b[a", {ext(72)}},
    // Home and End in xterm, tmux, rxvt and the Linux console forms
    {"\x1b[H", {ext(71)}},
    {"\x1bOH", {ext(71)}},
    {"\x1b[1~", {ext(71)}},
    {"\x1b[7~", {ext(71)}},
    {"\x1b[F", {ext(79)}},
    {"\x1bOF", {ext(79)}},
    {"\x1b[4~", {ext(79)}},
    {"\x1b[8~", {ext(79)}},
    // the editing block
    {"\x1b[5~", {ext(73)}},
    {"\x1b[6~", {ext(81)}},
    {"\x1b[2~", {ext(82)}},
    {"\x1b[3~", {ext(83)}},
    // function keys
    {"\x1bOP", {ext(59)}},
    {"\x1b[11~", {ext(59)}},
    {"\x1b[[A", {ext(59)}},
    {"\x1bOQ", {ext(60)}},
    {"\x1b[[B", {ext(60)}},
    {"\x1bOS", {ext(62)}},
    {"\x1b[15~", {ext(63)}},
    {"\x1b[[E", {ext(63)}},
    {"\x1b[17~", {ext(64)}},
    {"\x1b[21~", {ext(68)}},
    {"\x1b[23~", {ext(133)}},
    {"\x1b[24~", {ext(134)}},
    {"\x1b[1;2P", {ext(59)}},
    // Ctrl with the cursor keys: xterm, old xterm, rxvt, SS3 with a modifier
    {"\x1b[1;5D", {ext(115)}},
    {"\x1b[5D", {ext(115)}},
    {"\x1bOd", {ext(115)}},
    {"\x1bO5D", {ext(115)}},
    {"\x1b[1;5C", {ext(116)}},
    {"\x1b[5C", {ext(116)}},
    {"\x1bOc", {ext(116)}},
    {"\x1b[1;5H", {ext(119)}},
    {"\x1b[7^", {ext(119)}},
    {"\x1b[6;5~", {ext(118)}},
    {"\x1b[1;3D", {ext(75)}},
    {"\x1b[Z", {ext(15)}},
    // Alt + letter as an ESC prefix, either case, and Alt + digit
    {"\x1bm", {ext(50)}},
    {"\x1bM", {ext(50)}},
    {"\x1bx", {ext(45)}},
    {"\x1bh", {ext(35)}},
    {"\x1b"
     "c",
     {ext(46)}},
    {"\x1b"
     "1",
     {ext(120)}},
    {"\x1b"
     "0",
     {ext(129)}},
    // Alt + a cursor key as rxvt sends it: the key, and no Esc before it
    {"\x1b\x1b[A", {ext(72)}},
    // a meta byte that cannot start a UTF-8 character: 0x80 | 'x'
    {"\xf8", {ext(45)}},
    // control keys: Backspace both ways, Enter both ways, Tab
    {"\x7f", {chr(8)}},
    {"\x08", {chr(8)}},
    {"\r", {chr(13)}},
    {"\n", {chr(13)}},
    {"\t", {chr(9)}},
    {"\x1bOM", {chr(13)}},
    // ordinary characters, several in one read
    {"aZ ", {chr('a'), chr('Z'), chr(' ')}},
    {"\x1b[A\x1b[Bx", {ext(72), ext(80), chr('x')}},
    // UTF-8: one key each, the code page 437 code where there is one, else refused
    {"\xc3\xa9", {chr(130)}},
    {"\xc3\xbc", {chr(129)}},
    {"\xe2\x82\xac", {chr(255)}},
    {"\xf0\x9f\x98\x80", {chr(255)}},
    {"a\xc3\xa9"
     "b",
     {chr('a'), chr(130), chr('b')}},
    // mouse: SGR and X10 left presses, with and without modifiers
    {"\x1b[<0;31;12M", {press(12, 31)}},
    {"\x1b[<16;3;4M", {press(4, 3)}},
    {"\x1b[M\x20\x3f\x2c", {press(12, 31)}},
    // what is not a key types nothing: releases, other buttons, wheel, motion, paste
    // marks, focus reports, replies to queries
    {"\x1b[<0;31;12m", {}},
    {"\x1b[<2;5;5M", {}},
    {"\x1b[<64;5;5M", {}},
    {"\x1b[<32;5;5M", {}},
    {"\x1b[M\x23\x3f\x2c", {}},
    {"\x1b[200~", {}},
    {"\x1b[I", {}},
    {"\x1b[?1;2c", {}},
    {"\x1b[201~q", {chr('q')}},
};

TEST(KeyDecoder, DecodesTheSequencesOfTheCommonTerminalsAtOnce) {
    for (const Case& c : COMPLETE) {
        KeyDecoder d;
        d.feed(c.bytes, 0);
        EXPECT_EQ(show(d.take(0)), show(c.want))
            << "bytes: " << ::testing::PrintToString(std::string(c.bytes));
        EXPECT_FALSE(d.deadline().has_value()) << ::testing::PrintToString(std::string(c.bytes));
    }
}

TEST(KeyDecoder, NulIsNotAKey) {
    KeyDecoder d;
    d.feed(std::string("\0a", 2), 0);
    EXPECT_EQ(show(d.take(0)), show({chr('a')}));
}

TEST(KeyDecoder, LoneEscIsToldFromAltByTheQuietTime) {
    KeyDecoder d;
    d.feed("\x1b", 0);
    EXPECT_TRUE(d.take(0.01).empty());  // could still be Alt-M
    ASSERT_TRUE(d.deadline().has_value());
    EXPECT_DOUBLE_EQ(*d.deadline(), KeyDecoder::ESC_DELAY);
    EXPECT_EQ(show(d.take(KeyDecoder::ESC_DELAY)), show({chr(27)}));
    EXPECT_FALSE(d.deadline().has_value());

    // The letter long after: Esc, then the letter.
    d.feed("m", 0.5);
    EXPECT_EQ(show(d.take(0.5)), show({chr('m')}));

    // The letter within the quiet time: Alt-M.
    d.feed("\x1b", 1.0);
    d.feed("m", 1.01);
    EXPECT_EQ(show(d.take(1.01)), show({ext(50)}));

    // Two Escs alone are two Escs.
    EXPECT_EQ(show(decode("\x1b\x1b")), show({chr(27), chr(27)}));
}

TEST(KeyDecoder, MetaByteIsAltUnlessAUtf8CharacterGoesOn) {
    // 0xED is 0x80 | 'm' and also the first byte of a three-byte character.
    KeyDecoder d;
    d.feed("\xed", 0);
    EXPECT_TRUE(d.take(0.01).empty());
    EXPECT_EQ(show(d.take(0.05)), show({ext(50)}));

    d.feed("\xed", 1.0);
    d.feed("\x9f\xbf", 1.01);  // U+D7FF, a character: one refused key
    EXPECT_EQ(show(d.take(1.01)), show({chr(255)}));

    // A meta byte followed by an ordinary key at once.
    EXPECT_EQ(show(decode("\xe3q")), show({ext(46), chr('q')}));
    // A character broken off after two of its three bytes is one refused key.
    EXPECT_EQ(show(decode("\xe2\x82q")), show({chr(255), chr('q')}));
}

TEST(KeyDecoder, SequencesSplitAcrossReadsDecodeAsOne) {
    struct Split {
        std::vector<std::string> parts;
        Events want;
    };
    const Split cases[] = {
        {{"\x1b", "[", "1;5", "D"}, {ext(115)}},
        {{"\x1b[", "A"}, {ext(72)}},
        {{"\x1bO", "P"}, {ext(59)}},
        {{"\x1b[<0;3", "1;12M"}, {press(12, 31)}},
        {{"\x1b[M ", "?,"}, {press(12, 31)}},
        {{"\xc3", "\xa9"}, {chr(130)}},
        {{"\xf0\x9f", "\x98", "\x80"}, {chr(255)}},
        {{"\x1b[[", "A"}, {ext(59)}},
    };
    for (const Split& c : cases) {
        KeyDecoder d;
        Events got;
        double t = 0;
        for (const std::string& part : c.parts) {
            EXPECT_TRUE(got.empty()) << "decided too early: " << show(got);
            d.feed(part, t);
            for (const InputEvent& e : d.take(t)) got.push_back(e);
            // Each part comes just inside the quiet time of the one before it, so the
            // whole sequence takes longer than one quiet time.
            t += KeyDecoder::ESC_DELAY * 0.75;
        }
        EXPECT_EQ(show(got), show(c.want)) << ::testing::PrintToString(c.parts);
        EXPECT_FALSE(d.deadline().has_value());
    }
}

TEST(KeyDecoder, UnfinishedSequencesTypeNothing) {
    // A sequence cut off never leaves a stray Esc (which would leave the screen) or
    // stray characters in a field.
    EXPECT_EQ(show(decode("\x1b[")), "");
    EXPECT_EQ(show(decode("\x1b[1;5")), "");
    EXPECT_EQ(show(decode("\x1b[<0;31")), "");
    EXPECT_EQ(show(decode("\x1b[M ")), "");
    EXPECT_EQ(show(decode("\x1b,")), "");
    // ESC O alone is Alt-Shift-O.
    EXPECT_EQ(show(decode("\x1bO")), show({ext(24)}));
    // A sequence that never ends is given up, and what follows is read again.
    EXPECT_EQ(show(decode("\x1b[" + std::string(100, '1') + "\x01")), show({chr(1)}));
    EXPECT_EQ(show(decode("\x1b[12\r")), show({chr(13)}));
}

}  // namespace
}  // namespace memora::platform::term
