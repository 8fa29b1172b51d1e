/*
 * Tests the rules for lesson files: names and extensions, stored lines, the protection header, the
 * coding of protected lines and the key made from a password. Decoding first expands runs and then
 * rotates the codes from threshold to 255 down by the key, wrapping inside that band. The parts
 * meet in the key range from passwordAddend up to passwordAddend + passwordModulus: passwordValue
 * must stay within it, and the round trip is run for each key in it.
 */
#include "model/lesson_format.hpp"

#include <gtest/gtest.h>

#include "model/editor_error.hpp"
#include "support/protected_lesson.hpp"

namespace okupad::test {
namespace {

// Takes int because codes above 127, such as 251, would be a narrowing error in a list of char
// where char is signed.
std::string bytes(std::initializer_list<int> codes) {
    std::string text;
    for (int c : codes) text += static_cast<char>(c);
    return text;
}

TEST(LessonFormat, FileNameRules) {
    struct Case {
        const char* name;
        bool valid;
    };
    // A first colon is accepted just as the second character, after a drive letter; one later on,
    // as in A:B:C, does no harm to the result. An empty name passes, and a backslash is allowed
    // where a slash is not.
    for (Case c : {Case{"LESSON1.OKU", true}, Case{"A:LESSON.OKU", true}, Case{"A:B:C", true},
                   Case{"..\\lessons\\X.OKU", true}, Case{"LESSON1.", true}, Case{"", true},
                   Case{"AB:LESSON.OKU", false}, Case{":X", false}, Case{"X*Y", false},
                   Case{"A\"B", false}, Case{"A+B", false}, Case{"A,B", false}, Case{"A/B", false},
                   Case{"A?B", false}, Case{"A=B", false}, Case{"A;B", false}, Case{"A<B", false},
                   Case{"A>B", false}, Case{"A|B", false}})
        EXPECT_EQ(checkFileName(c.name), c.valid) << c.name;
    // No longer than the system takes.
    EXPECT_TRUE(checkFileName(std::string(longestFileName, 'A')));
    EXPECT_FALSE(checkFileName(std::string(longestFileName + 1, 'A')));
}

TEST(LessonFormat, ExtensionRulesLookAtTheLastComponentOnly) {
    struct Case {
        const char* name;
        const char* withExtension;
        const char* backup;
    };
    // A trailing dot counts as an extension, so "LESSON1." gets no .OKU. The backup name is cut at
    // the first dot of the last component, so A.B.C gives A.BAK, while the dots of "../" do not
    // count. A .BAK file is its own backup name.
    for (Case c : {Case{"LESSON1", "LESSON1.OKU", "LESSON1.BAK"},
                   Case{"LESSON1.OKU", "LESSON1.OKU", "LESSON1.BAK"},
                   Case{"LESSON1.", "LESSON1.", "LESSON1.BAK"},
                   Case{"A.B.C", "A.B.C", "A.BAK"},
                   Case{"A:LESSON1", "A:LESSON1.OKU", "A:LESSON1.BAK"},
                   Case{"LESSON.BAK", "LESSON.BAK", "LESSON.BAK"},
                   Case{"../lessons/LESSON1.OKU", "../lessons/LESSON1.OKU", "../lessons/LESSON1.BAK"},
                   Case{"..\\lessons\\LESSON1", "..\\lessons\\LESSON1.OKU", "..\\lessons\\LESSON1.BAK"},
                   Case{"./X", "./X.OKU", "./X.BAK"}}) {
        EXPECT_EQ(withDefaultExtension(c.name), c.withExtension) << c.name;
        EXPECT_EQ(backupName(c.withExtension), c.backup) << c.name;
    }
}

TEST(LessonFormat, WorkDirectoryGoesInFrontOfNamesWithoutADrive) {
    EXPECT_EQ(inWorkDirectory("work\\", "X.OKU"), "work\\X.OKU");
    EXPECT_EQ(inWorkDirectory("work\\", "A:X.OKU"), "A:X.OKU");
    EXPECT_EQ(inWorkDirectory("", "X.OKU"), "X.OKU");
    // The document's name after a save already holds the work directory.
    EXPECT_EQ(inWorkDirectory("work\\", "work\\X.OKU"), "work\\X.OKU");
}

TEST(LessonFormat, StoredLinesLoseTrailingBlanksAndAreCutTo255) {
    struct Case {
        std::string read;
        std::string stored;
        bool shortened;
    };
    const Case cases[] = {
        {"abc   ", "abc", false},
        {"     ", "", false},
        {"  lead", "  lead", false},
        {std::string(100, 'x'), std::string(100, 'x'), false},
        {std::string(255, 'x') + "   ", std::string(255, 'x'), false},
        {std::string(256, 'x'), std::string(255, 'x'), true},
        // The blanks go first, so a cut line may end in a blank.
        {std::string(254, 'x') + " yz", std::string(254, 'x') + " ", true},
    };
    for (const Case& c : cases) {
        StoredLine line = storedLessonLine(c.read);
        EXPECT_EQ(line.text, c.stored) << c.read.size();
        EXPECT_EQ(line.shortened, c.shortened) << c.read.size();
    }
}

TEST(LessonFormat, HeaderKeyIsTheNumberFromColumnTenLessTheOffset) {
    using protection::headerOffset;
    // The literal is split because a hex escape would otherwise take in the digits after it. The
    // mark fills nine columns, so what is appended starts at column 10.
    const std::string mark = "\xFE" "12345678";
    EXPECT_EQ(headerKey(mark + std::to_string(headerOffset + 50)), 50);
    EXPECT_EQ(headerKey(mark + "  " + std::to_string(headerOffset + 50) + "junk"), 50);
    EXPECT_EQ(headerKey(mark + std::to_string(headerOffset) + ".5"), 0) << "halves go to even";
    EXPECT_EQ(headerKey(mark + std::to_string(headerOffset + 1) + ".5"), 2);
    EXPECT_EQ(headerKey(mark), -headerOffset) << "no number counts as 0";
    EXPECT_EQ(headerKey("\xFE"), -headerOffset);
    EXPECT_EQ(headerKey(mark + "abc"), -headerOffset);
    EXPECT_EQ(headerKey(mark + "99999999"), 32767) << "kept a 16-bit number";
    EXPECT_TRUE(isProtectionHeader("\xFE"));
    EXPECT_FALSE(isProtectionHeader(""));
    EXPECT_FALSE(isProtectionHeader(" \xFE"));
}

TEST(LessonFormat, RunsExpandBeforeTheRotation) {
    // A, marker, count 3, B
    EXPECT_EQ(decodeProtectedLine(bytes({'A', 251, 35, 'B'}), 0), "ABBB");
    EXPECT_EQ(decodeProtectedLine(bytes({251, 32, 'B', 'C'}), 0), "C") << "a run of 0";
    EXPECT_EQ(decodeProtectedLine(bytes({'A' + 2, 251, 35, 'B' + 2}), 2), "ABBB");
    EXPECT_EQ(decodeProtectedLine(bytes({251, 33, 251}), 0), bytes({251}));
    EXPECT_EQ(decodeProtectedLine("", 40), "");
}

TEST(LessonFormat, RotationStaysInsideTheBand) {
    using protection::threshold;
    // Below the threshold nothing moves; at it the rotation wraps to the top.
    EXPECT_EQ(decodeProtectedLine(bytes({9, threshold - 1}), 20), bytes({9, threshold - 1}));
    EXPECT_EQ(decodeProtectedLine(bytes({threshold}), 1), bytes({255}));
    EXPECT_EQ(decodeProtectedLine(bytes({threshold + 20}), 20), bytes({threshold}));
    // threshold + 19 less 20 falls one below the band and so comes round to 255.
    EXPECT_EQ(decodeProtectedLine(bytes({threshold + 19}), 20), bytes({255}));
    EXPECT_EQ(decodeProtectedLine(bytes({255}), 100), bytes({155}));
}

TEST(LessonFormat, BadRunsAndKeysAreErrorFive) {
    // The first two lines end before the run is complete. In the others the count byte is below
    // 32, which would make the count negative.
    for (const std::string& line : {bytes({'A', 251}), bytes({'A', 251, 40}), bytes({251, 31, 'x'}),
                                    bytes({'x', 251, 0, 'y'}), bytes({'x', 251, 13, 'y', 'z'})}) {
        try {
            decodeProtectedLine(line, 10);
            // Without this, a line that decodes without an exception would pass unnoticed.
            ADD_FAILURE() << "no error for a line of " << line.size() << " bytes";
        } catch (const EditorError& e) {
            EXPECT_EQ(e.code(), err::badArgument);
            EXPECT_NE(e.reference(), 0);
        }
    }
    // A key that no password gives would leave the band.
    EXPECT_THROW(decodeProtectedLine("a", 1000), EditorError);
    EXPECT_THROW(decodeProtectedLine("a", -300), EditorError);
}

TEST(LessonFormat, EveryCodeSurvivesTheProtectionForEveryPasswordKey) {
    std::string all;
    for (int c = 1; c <= 255; ++c)
        if (c != 10 && c != 13) all += static_cast<char>(c);
    // A count byte can express at most 255 - 32 = 223, so 300 Q's cannot be a single run. The 0xFB
    // bytes are the run marker itself, here as plain text.
    const std::string runs = std::string(300, 'Q') + std::string(5, '\xFB') + "ab" + std::string(4, ' ');
    using namespace protection;
    for (int key = passwordAddend; key < passwordAddend + passwordModulus; ++key) {
        for (const std::string& text : {all, runs}) {
            std::string encoded = encodeProtectedLine(text, key);
            ASSERT_EQ(encoded.find_first_of("\r\n"), std::string::npos) << key;
            ASSERT_EQ(decodeProtectedLine(encoded, key), text) << key;
        }
    }
}

TEST(LessonFormat, PasswordValue) {
    using namespace protection;
    EXPECT_EQ(passwordValue(""), passwordAddend);
    EXPECT_EQ(passwordValue("   "), passwordAddend);
    EXPECT_EQ(passwordValue("A"), 65 % passwordModulus + passwordAddend);
    EXPECT_EQ(passwordValue("secret"), passwordValue("SECRET"));
    EXPECT_EQ(passwordValue("secret  "), passwordValue("SECRET"));
    // Trailing blanks are ignored but a leading one counts.
    EXPECT_NE(passwordValue(" SECRET"), passwordValue("SECRET"));
    EXPECT_NE(passwordValue("\x84"), passwordValue("\x8E")) << "only a-z change case";
    // 400 times Z sums to 36000, which wraps to -29536: remainder -48, made 48.
    EXPECT_EQ(passwordValue(std::string(400, 'Z')), 29536 % passwordModulus + passwordAddend);
    for (const std::string& p : {std::string(), std::string("x"), std::string(1000, '\xFF'), std::string(400, 'Z')}) {
        int key = passwordValue(p);
        EXPECT_GE(key, passwordAddend);
        EXPECT_LT(key, passwordAddend + passwordModulus);
        // Ties the password constants to the band, so changing one of them without regard to the
        // other fails here.
        EXPECT_LT(key, bandSize);
    }
}

}  // namespace
}  // namespace okupad::test
