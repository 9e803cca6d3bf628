// OS operations as the Java host receives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bridge/os.h"
#include "test_jvm.h"

namespace {

using Call = std::vector<std::u16string>;

class OSTest : public ::testing::Test {
protected:
    void SetUp() override { bridge_test::clearHost(); }
    void TearDown() override { EXPECT_FALSE(bridge_test::exceptionPending()); }
};

TEST_F(OSTest, ShareDeliversSupplementaryCharactersUnchanged) {
    // Emoji, a musical symbol, a CJK extension B ideograph, a flag (two
    // regional indicators), next to BMP text and an embedded newline.
    const auto* text = u8"Level 7 \U0001F600 \U0001D11E \U00020BB7 \U0001F1EF\U0001F1F5 caf\u00E9\n\u2605 end";
    OS::share(reinterpret_cast<const char*>(text));
    EXPECT_EQ(
        bridge_test::hostLastCall(),
        (Call{u"OS.share", u"Level 7 \U0001F600 \U0001D11E \U00020BB7 \U0001F1EF\U0001F1F5 caf\u00E9\n\u2605 end"}));
}

TEST_F(OSTest, ShareWithImagePassesImageThenText) {
    OS::shareWithImage("shot.png", reinterpret_cast<const char*>(u8"3 stars \U0001F31F"));
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"OS.shareWithImage", u"shot.png", u"3 stars \U0001F31F"}));
}

TEST_F(OSTest, ShareOfEmptyTextPassesAnEmptyString) {
    OS::share("");
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"OS.share", u""}));
}

TEST_F(OSTest, RateCallsTheHost) {
    OS::rate();
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"OS.rate"}));
}

TEST_F(OSTest, LocalizationStringIsNoneForEmptyOrMissingAnswers) {
    bridge_test::putHostString("empty", "");
    EXPECT_EQ(OS::getLocalizationString("empty"), nullptr);
    EXPECT_EQ(bridge_test::hostLastCall(), (Call{u"GameActivity.getNativeStr", u"empty"}));

    bridge_test::putHostString("absent", nullptr);  // the host answers null
    EXPECT_EQ(OS::getLocalizationString("absent"), nullptr);
}

TEST_F(OSTest, LocalizationStringIsANewCString) {
    // The value is made from plain text on the Java side; the answer comes
    // back as UTF-8 bytes, so a non-ASCII BMP character must arrive as UTF-8.
    bridge_test::putHostString("title", "Night \xC3\xA9toile");
    char* first = OS::getLocalizationString("title");
    char* second = OS::getLocalizationString("title");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first, "Night \xC3\xA9toile");
    EXPECT_NE(first, second);  // each call hands over its own copy
    std::free(first);
    std::free(second);
}

TEST_F(OSTest, LocalizationStringKeepsSupplementaryCharacters) {
    // The key travels as UTF-8 bytes; the host echoes it back when it knows
    // the key, so a round trip must keep the emoji intact.
    const char* key = reinterpret_cast<const char*>(u8"k\U0001F600");
    JNIEnv* env = bridge_test::jvmEnv();
    const jchar units[] = {u'k', 0xD83D, 0xDE00};
    jstring jkey = env->NewString(units, 3);
    jstring jvalue = env->NewString(units, 3);
    bridge_test::callHost("com/nolva/ex/GameActivity", "putString", "(Ljava/lang/String;Ljava/lang/String;)V", jkey,
                          jvalue);
    env->DeleteLocalRef(jvalue);
    env->DeleteLocalRef(jkey);

    char* answer = OS::getLocalizationString(key);
    ASSERT_NE(answer, nullptr);
    EXPECT_STREQ(answer, key);
    std::free(answer);
}

TEST_F(OSTest, HostWithoutPagesDoesNothing) {
    OS::openURL("https://example.org");
    OS::showLoading(true);
    OS::hideLoading();
    EXPECT_EQ(bridge_test::hostCallCount(), 0);
}

}  // namespace
