/*
 * Checks decodeKeys, which turns raw terminal bytes into PC keys, paste texts and mouse reports.
 * Tables of cases run through parameterised fixtures for whole input, terminal key strings,
 * unfinished input, pastes and mouse reports. The second argument of decodeKeys tells whether the
 * input is final; if not, a beginning that may still grow stays unconsumed, and the caller passes
 * those bytes again together with what follows. Tests that cut the input at every place or feed it
 * byte by byte expect the same result however the bytes are split.
 */
#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/pc_key.hpp"
#include "support/pc_key_print.hpp"

namespace okupad {
namespace {

// An expected key: a character written as a one-character string, or an
// extended key.
struct ExpectedKey {
    // The constructors are implicit so that a braced list can mix key constants and strings.
    ExpectedKey(PcKey key) : key(key) {}
    // Takes the first byte and ignores the rest. An empty string makes at() throw, so a NUL
    // character cannot be written as a plain literal here.
    ExpectedKey(const std::string& one) : key(PcKey::character(static_cast<unsigned char>(one.at(0)))) {}
    // Needed for string literals: going from a literal to std::string and on to ExpectedKey would
    // be two user-defined conversions, and the language applies only one implicitly.
    ExpectedKey(const char* one) : ExpectedKey(std::string(one)) {}
    PcKey key;
};

// A vector of PcKey that can be written as a mixed list such as {"a", key::up}. Being derived from
// the vector, it compares directly with the keys that decodeKeys returns.
struct Keys : std::vector<PcKey> {
    Keys() = default;
    Keys(std::initializer_list<ExpectedKey> keys) {
        for (const ExpectedKey& k : keys) push_back(k.key);
    }
    explicit Keys(const std::vector<PcKey>& keys) : std::vector<PcKey>(keys) {}
};

// Takes an int so that the tables can use plain scan codes; the cast keeps the low eight bits.
PcKey ext(int scanCode) { return PcKey::extended(static_cast<unsigned char>(scanCode)); }

struct DecodeCase {
    const char* name;
    std::string bytes;
    Keys keys;
    int bells = 0;
};

// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes,
// which hold escape characters.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class WholeInput : public testing::TestWithParam<DecodeCase> {};

// Whole input (the ESC delay ran out): every byte is used.
TEST_P(WholeInput, DecodesToPcKeys) {
    const DecodeCase& c = GetParam();
    DecodedKeys decoded = decodeKeys(c.bytes, true);
    EXPECT_EQ(decoded.keys, c.keys);
    EXPECT_EQ(decoded.bells, c.bells);
    // Final input leaves nothing behind, even where bytes gave no key. A remainder would be
    // decoded again with the next input.
    EXPECT_EQ(decoded.consumed, c.bytes.size());
}

// A std::string rather than a literal, so that + joins it with what follows. The key tables
// further down use it during static initialisation, which within one file runs in order of
// definition, so it must stay above them.
const std::string esc = "\x1b";

// 7f and 08 both give backspace, while carriage return and line feed stay two different keys. The
// NUL case builds its string by count, because a literal converted to std::string would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    PlainBytes, WholeInput,
    testing::Values(DecodeCase{"printable", "aZ 9~", {"a", "Z", " ", "9", "~"}},
                    DecodeCase{"controls", "\x01\x03\x11\x13\x16\x1a\x1c\t",
                               {"\x01", "\x03", "\x11", "\x13", "\x16", "\x1a", "\x1c", "\t"}},
                    DecodeCase{"delIsBackspace", "\x7f", {"\x08"}},
                    DecodeCase{"ctrlHIsBackspace", "\x08", {"\x08"}},
                    DecodeCase{"crIsEnter", "\r", {"\r"}},
                    DecodeCase{"lfIsCtrlJ", "\n", {"\n"}},
                    DecodeCase{"nulDropped", std::string(1, '\0') + "x", {"x"}},
                    DecodeCase{"loneEsc", esc, {"\x1b"}},
                    DecodeCase{"twoEsc", esc + esc, {"\x1b", "\x1b"}}));

// A valid character that cannot be typed rings one bell and gives no key; that includes glyphs of
// control codes, since U+2190 would otherwise arrive as code 27, an ESC. Bytes that are not UTF-8
// ring no bell. When final input ends after c3, the high bit is read as ALT: c3 without it is 43,
// the letter C, whose scan code is 46.
INSTANTIATE_TEST_SUITE_P(
    Utf8, WholeInput,
    testing::Values(DecodeCase{"eAcute", "\xc3\xa9", {std::string(1, char(130))}},
                    DecodeCase{"uUmlaut", "\xc3\xbc", {std::string(1, char(129))}},
                    DecodeCase{"pound", "\xc2\xa3", {std::string(1, char(156))}},
                    DecodeCase{"lightShade", "\xe2\x96\x91", {std::string(1, char(176))}},
                    DecodeCase{"house", "\xe2\x8c\x82", {std::string(1, char(127))}},
                    DecodeCase{"mixed", "a\xc3\xa9" "b", {"a", std::string(1, char(130)), "b"}},
                    DecodeCase{"euroLacking", "\xe2\x82\xac", {}, 1},
                    DecodeCase{"emojiLacking", "x\xf0\x9f\x98\x80y", {"x", "y"}, 1},
                    DecodeCase{"controlGlyphNotTyped", "\xe2\x86\x90", {}, 1},  // arrow of code 27
                    DecodeCase{"smileyNotTyped", "\xe2\x98\xba", {}, 1},
                    DecodeCase{"strayContinuation", "\x80" "a", {"a"}},
                    DecodeCase{"invalidByteWithoutKey", "\xff", {}},
                    DecodeCase{"cutLeadIsMetaBit", "\xc3", {ext(46)}}));  // 'C' | 0x80

// The number after the semicolon is the modifier: 1 none, 2 Shift, 3 Alt, 5 Ctrl. A sequence
// without a PC key must vanish whole, as its tail would otherwise be typed into the text: after
// ESC [15;5~ just the x arrives. The last case reads application keypad codes, where M is Enter, q
// is 1 and k is plus.
INSTANTIATE_TEST_SUITE_P(
    Xterm, WholeInput,
    testing::Values(
        DecodeCase{"arrows", esc + "[A" + esc + "[B" + esc + "[C" + esc + "[D",
                   {key::up, key::down, key::right, key::left}},
        DecodeCase{"homeEnd", esc + "[H" + esc + "[F", {key::home, key::end}},
        DecodeCase{"cursorBlock", esc + "[2~" + esc + "[3~" + esc + "[5~" + esc + "[6~",
                   {key::ins, key::del, key::pgUp, key::pgDn}},
        DecodeCase{"f1ToF4", esc + "OP" + esc + "OQ" + esc + "OR" + esc + "OS",
                   {key::f1, key::f2, key::f3, key::f4}},
        DecodeCase{"f5ToF10", esc + "[15~" + esc + "[17~" + esc + "[18~" + esc + "[19~" + esc + "[20~" + esc + "[21~",
                   {key::f5, key::f6, key::f7, key::f8, key::f9, key::f10}},
        DecodeCase{"ctrlF1ToF4", esc + "[1;5P" + esc + "[1;5Q" + esc + "[1;5R" + esc + "[1;5S",
                   {key::ctrlF1, key::ctrlF2, key::ctrlF3, key::ctrlF4}},
        DecodeCase{"ctrlF1Numbered", esc + "[11;5~" + esc + "[14;5~", {key::ctrlF1, key::ctrlF4}},
        DecodeCase{"ctrlF5HasNoPcKey", esc + "[15;5~" + "x", {"x"}},
        DecodeCase{"shiftF1Dropped", esc + "[1;2P", {}},
        DecodeCase{"ctrlUpDropped", esc + "[1;5A", {}},
        DecodeCase{"altDelDropped", esc + "[3;3~", {}},
        DecodeCase{"f11F12Dropped", esc + "[23~" + esc + "[24~", {}},
        DecodeCase{"backTabDropped", esc + "[Z", {}},
        DecodeCase{"focusAndMouseModesDropped", esc + "[I" + esc + "[O" + esc + "[?1;2c", {}},
        DecodeCase{"explicitPlainModifier", esc + "[1;1A", {key::up}},
        DecodeCase{"ss3Arrows", esc + "OA" + esc + "OD" + esc + "OH" + esc + "OF",
                   {key::up, key::left, key::home, key::end}},
        DecodeCase{"ss3OldModifier", esc + "O5P", {key::ctrlF1}},
        DecodeCase{"keypadApplication", esc + "OM" + esc + "Oq" + esc + "Ok", {"\r", "1", "+"}}));

// Terminals differ in the ending: rxvt marks Ctrl with ^ and Shift with $, and the Linux console
// puts a second bracket before the letter. The $ has to end its sequence, or the a typed after it
// would be swallowed as the final byte. For the same reason ESC [[Z takes exactly its four bytes
// and leaves the b.
INSTANTIATE_TEST_SUITE_P(
    OtherTerminals, WholeInput,
    testing::Values(
        DecodeCase{"screenHomeEnd", esc + "[1~" + esc + "[4~", {key::home, key::end}},
        DecodeCase{"rxvtHomeEnd", esc + "[7~" + esc + "[8~", {key::home, key::end}},
        DecodeCase{"rxvtF1", esc + "[11~" + esc + "[12~" + esc + "[13~" + esc + "[14~",
                   {key::f1, key::f2, key::f3, key::f4}},
        DecodeCase{"rxvtCtrlF", esc + "[11^" + esc + "[14^", {key::ctrlF1, key::ctrlF4}},
        DecodeCase{"rxvtShiftKeysDropped", esc + "[2$" + "a", {"a"}},
        DecodeCase{"rxvtCtrlArrowsDropped", esc + "Oa" + esc + "[5^", {}},
        DecodeCase{"linuxF1ToF5", esc + "[[A" + esc + "[[B" + esc + "[[C" + esc + "[[D" + esc + "[[E",
                   {key::f1, key::f2, key::f3, key::f4, key::f5}},
        DecodeCase{"linuxUnknown", esc + "[[Z" + "b", {"b"}}));

// ESC before each character: ALT with that key.
std::string escBefore(std::string_view chars) {
    // The character [ or O is followed by the next ESC here, so it counts as ALT with that key and
    // not as the start of a sequence.
    std::string bytes;
    for (char c : chars) bytes += esc + c;
    return bytes;
}

// ALT with the keys of the main block, row by row.
const Keys mainBlockAltKeys = {
    ext(41), ext(120), ext(121), ext(122), ext(123), ext(124), ext(125), ext(126), ext(127), ext(128),
    ext(129), ext(130), ext(131), ext(16), ext(17), ext(18), ext(19), ext(20), ext(21), ext(22),
    ext(23), ext(24), ext(25), ext(26), ext(27), ext(43), ext(30), ext(31), ext(32), ext(33),
    ext(34), ext(35), ext(36), ext(37), ext(38), ext(39), ext(40), ext(44), ext(45), ext(46),
    ext(47), ext(48), ext(49), ext(50), ext(51), ext(52), ext(53)};

// The last two cases run the 47 keys of a US layout in the same order, once plain and once
// shifted, against one expected list; a new key must go into all three at the same position. ESC
// ESC q is an ESC key and then ALT with q, but ESC ESC [A is one ALT cursor key and is dropped
// whole. A meta byte works by its high bit: b1 without it is 31, the digit 1, so it gives scan
// code 120.
INSTANTIATE_TEST_SUITE_P(
    Alt, WholeInput,
    testing::Values(DecodeCase{"escLetter", esc + "q", {ext(16)}},
                    DecodeCase{"escUpperLetter", esc + "Q", {ext(16)}},
                    DecodeCase{"escDigits", esc + "1" + esc + "0", {ext(120), ext(129)}},
                    DecodeCase{"escShiftedDigit", esc + "!", {ext(120)}},
                    DecodeCase{"escPunctuation",
                               esc + "`" + esc + "-" + esc + "=" + esc + "]" + esc + "\\" + esc + ";" + esc + "'" +
                                   esc + "," + esc + "." + esc + "/",
                               {ext(41), ext(130), ext(131), ext(27), ext(43), ext(39), ext(40), ext(51), ext(52),
                                ext(53)}},
                    DecodeCase{"escBracketAtEnd", esc + "[", {ext(26)}},
                    DecodeCase{"escOAtEnd", esc + "O", {ext(24)}},
                    DecodeCase{"escBracketThenControl", esc + "[\r", {ext(26), "\r"}},
                    DecodeCase{"escZ", esc + "z" + esc + "m", {ext(44), ext(50)}},
                    DecodeCase{"metaBit", "\xf1", {ext(16)}},  // 'q' | 0x80
                    DecodeCase{"metaBitBeforeAscii", "\xe1" "b", {ext(30), "b"}},
                    DecodeCase{"metaDigit", "\xb1", {ext(120)}},
                    DecodeCase{"altWithoutPcKey", esc + " " + esc + "\r" + esc + "\x7f", {}},
                    DecodeCase{"altNonAsciiDropped", esc + "\xc3\xa9" + "x", {"x"}},
                    DecodeCase{"altCursorKeyDropped", esc + esc + "[A" + "x", {"x"}},
                    DecodeCase{"escThenEscAlt", esc + esc + "q", {"\x1b", ext(16)}},
                    DecodeCase{"everyMainBlockKey", escBefore("`1234567890-=qwertyuiop[]\\asdfghjkl;'zxcvbnm,./"),
                               mainBlockAltKeys},
                    DecodeCase{"everyShiftedMainBlockKey",
                               escBefore("~!@#$%^&*()_+QWERTYUIOP{}|ASDFGHJKL:\"ZXCVBNM<>?"), mainBlockAltKeys}));

// A control character breaks off a sequence but still counts as a key itself, so ESC [12 and a
// carriage return give Enter alone. The 100 digits show that an overlong sequence is skipped up to
// its final byte, without digits leaking out as typed text.
INSTANTIATE_TEST_SUITE_P(
    Broken, WholeInput,
    testing::Values(DecodeCase{"unknownFinal", esc + "[99z" + "k", {"k"}},
                    DecodeCase{"cutByControl", esc + "[12\r", {"\r"}},
                    DecodeCase{"cutCsiAtEnd", esc + "[1;5", {}},
                    DecodeCase{"intermediates", esc + "[1 q" + "k", {"k"}},
                    DecodeCase{"overlong", esc + "[" + std::string(100, '1') + "~" + "k", {"k"}}));

// Key strings from a terminal's terminfo entry (as infocmp shows them) come
// before the built-in sequences.
const std::vector<KeyString> xtermSco = {
    {esc + "[M", key::f1},     {esc + "[N", key::f2},     {esc + "[O", key::f3},     {esc + "[P", key::f4},
    {esc + "[Q", key::f5},     {esc + "[V", key::f10},    {esc + "[k", key::ctrlF1}, {esc + "[n", key::ctrlF4},
    {esc + "[A", key::up},     {esc + "[H", key::home},   {esc + "[F", key::end},    {esc + "[I", key::pgUp},
    {esc + "[G", key::pgDn},   {esc + "[L", key::ins},    {"\x7f", key::del}};
// These strings end in z, which the built-in sequences do not know: without the table ESC [99z
// gives no key.
const std::vector<KeyString> sun = {{esc + "[224z", key::f1}, {esc + "[227z", key::f4}, {esc + "[214z", key::home},
                                    {esc + "[220z", key::end}, {esc + "[247z", key::ins}};
// Here ESC and one letter is a function or cursor key, the same bytes that otherwise mean ALT with
// that letter.
const std::vector<KeyString> hpterm = {{esc + "p", key::f1}, {esc + "s", key::f4}, {esc + "A", key::up},
                                       {esc + "P", key::del}, {esc + "h", key::home}, {esc + "V", key::pgUp}};
// Holds strings that begin with a control character and also single control characters. The
// literal before C is split because C is a hex digit and would be read as part of the \x01 escape.
const std::vector<KeyString> wy60 = {{"\x01@\r", key::f1}, {"\x01" "C\r", key::f4}, {"\x0b", key::up},
                                     {"\n", key::down},      {esc + "W", key::del},     {esc + "Q", key::ins}};
// Where one string begins another, the longer one is the key.
const std::vector<KeyString> nested = {{esc + "[1", key::f1}, {esc + "[12", key::f2}};
// A terminal that describes one string twice: the first key counts.
const std::vector<KeyString> twice = {{esc + "[P", key::f4}, {esc + "[P", key::f1}, {esc + "[Q", key::f2}};

struct TerminalKeysCase {
    const char* name;
    // A pointer to one of the tables above, which live as long as the program, so that cases share
    // a table without copying it.
    const std::vector<KeyString>* terminalKeys;
    std::string bytes;
    Keys keys;
};

void PrintTo(const TerminalKeysCase& c, std::ostream* os) { *os << c.name; }

class TerminalKeys : public testing::TestWithParam<TerminalKeysCase> {};

TEST_P(TerminalKeys, ComeBeforeTheBuiltInSequences) {
    const TerminalKeysCase& c = GetParam();
    DecodedKeys decoded = decodeKeys(c.bytes, true, *c.terminalKeys);
    EXPECT_EQ(decoded.keys, c.keys);
    // Strings from the table are used up in full as well, also where several follow each other.
    EXPECT_EQ(decoded.consumed, c.bytes.size());
}

// The table goes first even where the bytes mean something else: ESC [M would otherwise open a
// mouse report. A single control byte is the exception, so 7f stays backspace although the table
// lists it as Del. With the nested table, ESC [13 does not match ESC [12 and falls back to ESC [1,
// which is F1, and the 3 is typed. ESC [1;5A likewise gives F1 and three characters, since the
// built-in sequence is not tried once the table matched.
INSTANTIATE_TEST_SUITE_P(
    Terminfo, TerminalKeys,
    testing::Values(
        TerminalKeysCase{"xtermScoFunctionKeys", &xtermSco, esc + "[M" + esc + "[N" + esc + "[O" + esc + "[P" + esc + "[V",
                         {key::f1, key::f2, key::f3, key::f4, key::f10}},
        TerminalKeysCase{"xtermScoCtrlF", &xtermSco, esc + "[k" + esc + "[n", {key::ctrlF1, key::ctrlF4}},
        TerminalKeysCase{"xtermScoCursorBlock", &xtermSco, esc + "[I" + esc + "[G" + esc + "[L" + esc + "[F",
                         {key::pgUp, key::pgDn, key::ins, key::end}},
        TerminalKeysCase{"xtermScoOtherSequencesBuiltIn", &xtermSco, esc + "[B" + esc + "[3~" + esc + "q",
                         {key::down, key::del, ext(16)}},
        TerminalKeysCase{"singleControlStaysACtrlKey", &xtermSco, "\x7f", {key::backspace}},
        TerminalKeysCase{"sun", &sun, esc + "[224z" + esc + "[227z" + esc + "[214z" + esc + "[247z",
                         {key::f1, key::f4, key::home, key::ins}},
        TerminalKeysCase{"hpterm", &hpterm, esc + "p" + esc + "s" + esc + "A" + esc + "P" + esc + "V",
                         {key::f1, key::f4, key::up, key::del, key::pgUp}},
        TerminalKeysCase{"hptermOtherLettersStayAlt", &hpterm, esc + "q", {ext(16)}},
        TerminalKeysCase{"wy60FunctionKeys", &wy60, "\x01@\r\x01" "C\r", {key::f1, key::f4}},
        TerminalKeysCase{"wy60ControlCharactersStayCtrlKeys", &wy60, "\x0b\n\x01x", {"\x0b", "\n", "\x01", "x"}},
        TerminalKeysCase{"wy60EscapeKeys", &wy60, esc + "W" + esc + "Q", {key::del, key::ins}},
        TerminalKeysCase{"longestFirst", &nested, esc + "[12" + esc + "[1" + "x", {key::f2, key::f1, "x"}},
        TerminalKeysCase{"shorterWhereTheLongerBreaksOff", &nested, esc + "[13" + esc + "[1;5A",
                         {key::f1, "3", key::f1, ";", "5", "A"}},
        TerminalKeysCase{"sameStringTwiceFirstCounts", &twice, esc + "[P" + esc + "[Q", {key::f4, key::f2}},
        TerminalKeysCase{"neighbourBytesApart", &sun, esc + "[224z" + esc + "[220z" + esc + "[227z",
                         {key::f1, key::end, key::f4}}));

TEST(KeyDecoder, WaitsWhileTheInputMayBecomeATerminalKey) {
    // ESC [1 is a complete key of the nested table and must wait all the same, because a 2 may
    // follow and make it the longer string.
    const std::vector<std::pair<std::string, const std::vector<KeyString>*>> beginnings = {
        {"\x01", &wy60}, {"\x01@", &wy60}, {esc + "[22", &sun}, {esc + "[1", &nested}};
    for (const auto& [bytes, table] : beginnings) {
        DecodedKeys held = decodeKeys(bytes, false, *table);
        EXPECT_EQ(held.consumed, 0U) << "after " << bytes.size() << " bytes";
        EXPECT_TRUE(held.keys.empty());
    }
    // Three strings from three tables stand between plain letters. The final c shows that ESC [12
    // ends as F2 at its last byte; read as a built-in sequence, the c would have been its final
    // byte and vanished.
    const std::string whole = "a\x01@\rb" + esc + "[227z" + esc + "[12c";
    const std::vector<KeyString> both = {wy60[0], sun[1], nested[1]};
    // Both ends are included, so one round has an empty first part and another an empty second
    // part.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        DecodedKeys first = decodeKeys(whole.substr(0, cut), false, both);
        // Starts at what was consumed, not at the cut: bytes held back by the first call have to
        // be passed again.
        DecodedKeys second = decodeKeys(whole.substr(first.consumed), true, both);
        Keys keys(first.keys);
        keys.insert(keys.end(), second.keys.begin(), second.keys.end());
        EXPECT_EQ(keys, (Keys{"a", key::f1, "b", key::f4, key::f2, "c"})) << "cut at " << cut;
    }
}

// Input that may still continue waits for more bytes unless the input is final.
struct PartialCase {
    const char* name;
    std::string bytes;
    Keys keysNow;             // keys decoded before the rest can come
    std::size_t consumedNow;  // bytes used up then
};

void PrintTo(const PartialCase& c, std::ostream* os) { *os << c.name; }

class PartialInput : public testing::TestWithParam<PartialCase> {};

TEST_P(PartialInput, WaitsForTheRest) {
    const PartialCase& c = GetParam();
    DecodedKeys decoded = decodeKeys(c.bytes, false);
    EXPECT_EQ(decoded.keys, c.keysNow);
    EXPECT_EQ(decoded.consumed, c.consumedNow);
    // A character cut in the middle must not ring a bell, as the rest may still complete it.
    EXPECT_EQ(decoded.bells, 0);
}

// Consumed stops before the part that may grow: in x e2 96 the x is used and the two bytes of the
// cut character wait, so it is 1. Two ESC are held because an ALT cursor key starts that way. ESC
// q can become nothing longer and is used at once, whereas ESC [ and ESC O have to wait.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PartialInput,
    testing::Values(PartialCase{"loneEsc", esc, {}, 0}, PartialCase{"textThenEsc", "ab" + esc, {"a", "b"}, 2},
                    PartialCase{"csi", esc + "[", {}, 0}, PartialCase{"csiParameters", esc + "[1;5", {}, 0},
                    PartialCase{"ss3", esc + "O", {}, 0}, PartialCase{"linux", esc + "[[", {}, 0},
                    PartialCase{"escEsc", esc + esc, {}, 0}, PartialCase{"altCursor", esc + esc + "[", {}, 0},
                    PartialCase{"utf8", "x\xe2\x96", {"x"}, 1},
                    PartialCase{"completeAltIsNotHeld", esc + "q", {ext(16)}, 2}));

TEST(KeyDecoder, SequenceSplitAcrossReadsDecodesOnce) {
    // The first sequence is Ctrl-F5, which has no PC key. A cut inside it is the hard case: with
    // "a", ESC, "[15" read, only the a may be consumed, or the remaining ";5~" would be typed as
    // text.
    const std::string whole = "a" + esc + "[15;5~" + esc + "[1;5Pz";
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        DecodedKeys first = decodeKeys(whole.substr(0, cut), false);
        std::string rest = whole.substr(first.consumed);
        DecodedKeys second = decodeKeys(rest, true);
        Keys keys(first.keys);
        keys.insert(keys.end(), second.keys.begin(), second.keys.end());
        EXPECT_EQ(keys, (Keys{"a", key::ctrlF1, "z"})) << "cut at " << cut;
    }
}

// The keys hold one marker for each paste and the texts stand in pastes in the same order, so both
// are compared.
struct PasteCase {
    const char* name;
    std::string bytes;
    bool final;
    Keys keys;
    std::vector<std::string> pastes;
    std::size_t consumed;  // npos: all of it
    int bells = 0;
};

void PrintTo(const PasteCase& c, std::ostream* os) { *os << c.name; }

class Pastes : public testing::TestWithParam<PasteCase> {};

// Between the terminal's paste brackets everything is text, one paste key.
TEST_P(Pastes, AreOneKeyWithTheirText) {
    const PasteCase& c = GetParam();
    DecodedKeys decoded = decodeKeys(c.bytes, c.final);
    EXPECT_EQ(decoded.keys, c.keys);
    EXPECT_EQ(decoded.pastes, c.pastes);
    // Lets a case write npos for the full length instead of counting bytes by hand; a number is
    // needed where part of the input must wait.
    EXPECT_EQ(decoded.consumed, c.consumed == std::string::npos ? c.bytes.size() : c.consumed);
    EXPECT_EQ(decoded.bells, c.bells);
}

// Named copies of the decoder's own markers, so the cases follow if the markers change, and
// strings that can be joined with +.
const std::string start(pasteStart);
const std::string end(pasteEnd);

// An open paste is not handed out in pieces: "a", the start marker and "abc" consume 1 byte, the
// a, until the end marker comes or the input is final. The euro sign, the note and the stray ff
// each become a question mark, but one paste rings a single bell. An empty paste adds neither a
// key nor a text, so the two lists stay in step.
INSTANTIATE_TEST_SUITE_P(
    Brackets, Pastes,
    testing::Values(
        PasteCase{"betweenKeys", "a" + start + "x\ty\r\nz" + end + "b", false, {"a", PcKey::paste(), "b"}, {"x\ty\r\nz"}, std::string::npos},
        PasteCase{"keySequencesInsideAreText", start + esc + "[A" + esc + "OP" + end, false, {PcKey::paste()}, {esc + "[A" + esc + "OP"}, std::string::npos},
        PasteCase{"utf8AsCodePage437AndOneBellForWhatItLacks", start + "caf\xc3\xa9\xc2\xbd\xe2\x82\xac\xe2\x99\xaa\xff" + end, false,
                  {PcKey::paste()}, {"caf\x82\xab???"}, std::string::npos, 1},
        PasteCase{"typographicCharactersInTheirPlainForms", start + "\xe2\x80\x9cyes\xe2\x80\x9d \xe2\x80\x93 it\xe2\x80\x99s\xe2\x80\xa6" + end, false,
                  {PcKey::paste()}, {"\"yes\" - it's..."}, std::string::npos},
        PasteCase{"unfinishedWaitsForItsEnd", "a" + start + "abc", false, {"a"}, {}, 1},
        PasteCase{"aCutEndMarkerWaits", start + "abc" + end.substr(0, 4), false, {}, {}, 0},
        PasteCase{"unfinishedAtTheEndOfTheWaitIsTakenAsFarAsItCame", start + "abc", true, {PcKey::paste()}, {"abc"}, std::string::npos},
        PasteCase{"anEmptyPasteIsNoKey", start + end + "q", false, {"q"}, {}, std::string::npos},
        PasteCase{"anEndMarkerAloneIsDropped", end + "q", false, {"q"}, {}, std::string::npos}));

// Any byte soup: final input is used up, and every key is a PC key.
TEST(KeyDecoder, ArbitraryBytesGiveOnlyPcKeys) {
    // Made of the bytes that start, continue or end sequences and UTF-8 characters, with ESC
    // repeated to come up more often. It has no M, so mouse reports cannot arise and the check on
    // the keys need not allow for them.
    const std::string alphabet = esc + esc + esc + "[[OO;;0125~^$AP" + "\x7f\x80\xc3\xa9\xe2\x96\xf0\xff\r";
    // The fixed seed gives the same inputs in every run, so a failure can be repeated.
    std::mt19937 random(437);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        for (std::size_t n = random() % 12; n > 0; --n) bytes += alphabet[random() % alphabet.size()];
        DecodedKeys held = decodeKeys(bytes, false);
        // Held input may be used in part or not at all, but not beyond its end, since callers cut
        // their buffer by this count.
        EXPECT_LE(held.consumed, bytes.size());
        DecodedKeys decoded = decodeKeys(bytes, true);
        EXPECT_EQ(decoded.consumed, bytes.size());
        for (PcKey key : decoded.keys) {
            // Extended and paste keys carry no character code, so theirs reads 0. Any other key
            // must have one, which also proves that a NUL is not passed on as a character.
            EXPECT_TRUE(key.isExtended() || key.isPaste() ? key.code() == 0 : key.code() != 0);
        }
    }
}


using Action = MouseReport::Action;
using Button = MouseReport::Button;

// Takes the row before the column, the reverse of the order in the bytes: ESC [<0;10;5M is column
// 10, row 5, and is written report(press, left, 5, 10).
MouseReport report(Action action, Button button, int row, int col) {
    MouseReport r;
    r.action = action;
    r.button = button;
    r.row = row;
    r.col = col;
    return r;
}

// Reports must stand before other keys in the bytes, because the test expects all mouse keys first
// and the other keys after them.
struct MouseCase {
    const char* name;
    std::string bytes;
    std::vector<MouseReport> mice;  // each a PcKey::mouse(), in order
    Keys otherKeys;                 // what else the bytes give, after the reports
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseReports : public testing::TestWithParam<MouseCase> {};

// Whole, and fed byte by byte as a slow terminal sends it: the same reports,
// and nothing of a report ever becomes a typed character.
TEST_P(MouseReports, DecodeWholeAndByteByByte) {
    const MouseCase& c = GetParam();
    // The key list holds one mouse marker for each report, and the details are in mice at the same
    // position. Comparing both catches a marker without a report and a report without a marker.
    std::vector<PcKey> expected(c.mice.size(), PcKey::mouse());
    expected.insert(expected.end(), c.otherKeys.begin(), c.otherKeys.end());
    const DecodedKeys whole = decodeKeys(c.bytes, true);
    EXPECT_EQ(whole.mice, c.mice);
    EXPECT_EQ(whole.keys, expected);
    EXPECT_EQ(whole.consumed, c.bytes.size());

    DecodedKeys pieces;
    std::string pending;
    // Works as an input loop does: add a byte, decode as not final, remove what was consumed and
    // keep the rest. Without the erase, finished keys would be decoded again with each new byte.
    for (char b : c.bytes) {
        pending += b;
        DecodedKeys part = decodeKeys(pending, false);
        pending.erase(0, part.consumed);
        pieces.keys.insert(pieces.keys.end(), part.keys.begin(), part.keys.end());
        pieces.mice.insert(pieces.mice.end(), part.mice.begin(), part.mice.end());
    }
    // Flushes what is still held, such as a report cut off at the end, which must then disappear
    // without leaving typed characters.
    DecodedKeys rest = decodeKeys(pending, true);
    pieces.keys.insert(pieces.keys.end(), rest.keys.begin(), rest.keys.end());
    pieces.mice.insert(pieces.mice.end(), rest.mice.begin(), rest.mice.end());
    EXPECT_EQ(pieces.mice, c.mice);
    EXPECT_EQ(pieces.keys, expected);
}

// The first number holds button and flags: 0 is left, 2 right, 32 is added for motion, and 64 and
// 65 are the wheel. Modifiers add 4, 8 or 16 and are ignored, so 20 is still the left button. A
// final M is a press and m a release. Cells count from 1, which makes a 0 invalid, and large
// numbers stop at 9999. A malformed report is skipped through its final byte, so the x after it
// still arrives.
INSTANTIATE_TEST_SUITE_P(
    Sgr, MouseReports,
    testing::Values(
        MouseCase{"leftPress", esc + "[<0;10;5M", {report(Action::press, Button::left, 5, 10)}, {}},
        MouseCase{"leftRelease", esc + "[<0;12;7m", {report(Action::release, Button::left, 7, 12)}, {}},
        MouseCase{"rightPress", esc + "[<2;80;25M", {report(Action::press, Button::right, 25, 80)}, {}},
        MouseCase{"dragMotion", esc + "[<32;11;5M", {report(Action::motion, Button::left, 5, 11)}, {}},
        MouseCase{"modifiersDoNotMatter", esc + "[<20;3;4M", {report(Action::press, Button::left, 4, 3)}, {}},
        MouseCase{"wheelUp", esc + "[<64;1;2M", {report(Action::wheelUp, Button::none, 2, 1)}, {}},
        MouseCase{"wheelDown", esc + "[<65;40;12M", {report(Action::wheelDown, Button::none, 12, 40)}, {}},
        MouseCase{"wideTerminal", esc + "[<0;300;120M", {report(Action::press, Button::left, 120, 300)}, {}},
        MouseCase{"twoInARowThenTyping", esc + "[<0;1;3M" + esc + "[<0;1;3mab",
                  {report(Action::press, Button::left, 3, 1), report(Action::release, Button::left, 3, 1)},
                  {"a", "b"}},
        MouseCase{"sidewaysWheelDropped", esc + "[<66;5;5Mx", {}, {"x"}},
        MouseCase{"extraButtonDropped", esc + "[<128;5;5Mx", {}, {"x"}},
        MouseCase{"twoNumbersDropped", esc + "[<0;5Mx", {}, {"x"}},
        MouseCase{"fourNumbersDropped", esc + "[<0;5;5;5Mx", {}, {"x"}},
        MouseCase{"emptyNumberDropped", esc + "[<0;;5Mx", {}, {"x"}},
        MouseCase{"zeroCellDropped", esc + "[<0;0;5Mx", {}, {"x"}},
        MouseCase{"otherFinalDropped", esc + "[<0;5;5Hx", {}, {"x"}},
        MouseCase{"garbledDropped", esc + "[<0;5:1;5Mx", {}, {"x"}},
        MouseCase{"cutOffByAnotherEscape", esc + "[<0;12" + esc + "[A", {}, {key::up}},
        MouseCase{"cutOffAtTheEnd", esc + "[<0;12;", {}, {}},
        MouseCase{"hugeNumbersKeptInBounds", esc + "[<0;99999999;5M", {report(Action::press, Button::left, 5, 9999)},
                  {}}));

// Three bytes follow ESC [M, each 32 above its value: a blank is button 0, * is 42 and so column
// 10, % is 37 and so row 5. Button value 3, sent as #, is a release that does not tell which
// button, hence Button::none. A byte below 32 makes the report invalid, but all three bytes are
// still taken, or *% would be typed.
INSTANTIATE_TEST_SUITE_P(
    OlderForm, MouseReports,
    testing::Values(MouseCase{"leftPress", esc + "[M *%", {report(Action::press, Button::left, 5, 10)}, {}},
                    MouseCase{"release", esc + "[M#*%x", {report(Action::release, Button::none, 5, 10)}, {"x"}},
                    MouseCase{"wheelDown", esc + "[Ma!!", {report(Action::wheelDown, Button::none, 1, 1)}, {}},
                    MouseCase{"cutOffDropped", esc + "[M *", {}, {}},
                    MouseCase{"controlByteDropped", esc + "[M\x01*%x", {}, {"x"}}));

}  // namespace
}  // namespace okupad
