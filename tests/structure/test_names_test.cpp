// Test names stay the same from build to build: gtest's discovery names a
// parameterised case by what its parameter prints, so every case prints
// readably (a PrintTo), and no name generator puts a second name beside it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

TEST(TestNames, ParameterisedCasesAreNamedByWhatTheyPrint) {
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    int parameterised = 0;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const ::testing::TestInfo& test = *suite.GetTestInfo(j);
            if (test.value_param() == nullptr) continue;
            ++parameterised;
            const std::string name = std::string(suite.name()) + "." + test.name();
            EXPECT_EQ(std::string(test.value_param()).find("-byte object <"), std::string::npos)
                << name << " prints its parameter as raw bytes: give its case a PrintTo";
            const std::string index = name.substr(name.rfind('/') + 1);
            EXPECT_TRUE(!index.empty() && std::isdigit(static_cast<unsigned char>(index[0])))
                << name << " has a generated name; its PrintTo names it";
        }
    }
    EXPECT_GT(parameterised, 0) << "no parameterised test was found";
}

}  // namespace
