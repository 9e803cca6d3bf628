// The sky of the day: pinned codes for a few dates (the wasm build runs this
// file too, so both builds must give these very bytes), a month of days that
// takes each of the planned shapes of levels 41-70 once, every one proven, and
// dates that do not exist refused.
#include <gtest/gtest.h>

#include <set>

#include "editor_skies.h"
#include "level_rules/shape_plan.h"
#include "sky_codes/daily_sky.h"
#include "sky_codes/sky_code.h"

using skies::CivilDate;

TEST(DailySky, GivesThePinnedCodeOfEachDate) {
    const std::pair<CivilDate, const char*> cases[] = {
        {{2026, 1, 1},
         "BIGDGgZyAZSzaVVaWLmMc33-L6St3WxnKkSTdJo-"
         "HjA3SXhaPkWgx5LOznWVlemFLgQwG2g2RgOfzX0lGTpZyTtVKTgUQeXFIHUrweXWVB5yXWIKGHWY"
         "Y6gYFJM"},
        {{2026, 3, 14}, editor_skies::kDailyCode20260314.c_str()},
        {{2026, 7, 31},
         "BIFDGRbjeQpwYm1YhucUy0Yw1ElIGol5TEt2VIyTeGYLdYxFkoAiBHjPUWk3uHu23Fx5ZvSf8TVVYKh2YeGxQ3MtKDUC4cRiVMBBtBaTQRBYE"
         "8Gx"
         "T"},
        {{2027, 12, 25},
         "BJGDGTgZWoaDM8UT5FJW1y906nXXomJ4EQI359hIWeGy09WNsy8gjzX4R1q6ng-"
         "7VgluT9j1Gl5C8oFGLfVsIu1NvRuh9prYrBRJ8SJhQZ4oUtEO"
         "EPgdTDZojaiJu9X"},
        {{2000, 2, 29},
         "BHFDFOkkyomoeMGTF3_U4qO11NQNzYObzMmV7QwdrPoeZsFhc3f8Z0k7SMQj-OlUy1_"
         "CFqYSaycYCa95pEIjIdiypLOWvQwhjERCSiyA1bqJ"},
    };
    for (const auto& [date, code] : cases) {
        const skies::DailySky sky = skies::dailySky(date);
        ASSERT_TRUE(sky.ok) << sky.reason;
        EXPECT_EQ(sky.code, code) << skies::formatCivilDate(date);
    }
}

TEST(DailySky, AMonthOfDaysTakesEveryPlannedShapeOfLevels41To70Once) {
    const std::vector<level_rules::LevelShape> plan = level_rules::planShapes(level_rules::kCatalogueSeed);
    std::set<int> shapeLevels;
    std::set<std::string> codes;
    for (int day = 1; day <= 30; ++day) {
        const CivilDate date{2026, 4, day};
        const skies::DailySky sky = skies::dailySky(date);
        ASSERT_TRUE(sky.ok) << sky.reason;
        shapeLevels.insert(sky.shapeLevel);
        codes.insert(sky.code);

        // Proven as the catalogue is: the code decodes, which judges it.
        const skies::SkyDecoding decoded = skies::decodeSkyCode(sky.code);
        ASSERT_TRUE(decoded.ok) << skies::formatCivilDate(date) << ": " << decoded.reason;
        // The sky to play is the one its code decodes to.
        const skies::SkyLevel text = skies::skyText(sky.draft), decodedText = skies::skyText(decoded.draft);
        EXPECT_EQ(text.definition, decodedText.definition);
        EXPECT_EQ(text.answer, decodedText.answer);
        const level_rules::LevelShape& shape = plan[sky.shapeLevel - 1];
        EXPECT_EQ(decoded.draft.stars.size(), static_cast<size_t>(shape.stars));
        EXPECT_EQ(decoded.draft.starts.size(), static_cast<size_t>(shape.rings));
        EXPECT_EQ(decoded.draft.links.size(), static_cast<size_t>(shape.links));
        size_t selfLinks = 0;
        for (const auto& [a, b] : decoded.draft.links) selfLinks += a == b;
        EXPECT_EQ(selfLinks, shape.selfLink ? 1u : 0u);
    }
    EXPECT_EQ(shapeLevels.size(), 30u);
    EXPECT_EQ(*shapeLevels.begin(), skies::kDailyFirstShapeLevel);
    EXPECT_EQ(*shapeLevels.rbegin(), skies::kDailyLastShapeLevel);
    EXPECT_EQ(codes.size(), 30u);
}

TEST(DailySky, ADateThatDoesNotExistHasNoSky) {
    for (const CivilDate& date : {CivilDate{2026, 2, 29}, CivilDate{2026, 0, 1}, CivilDate{0, 1, 1}}) {
        const skies::DailySky sky = skies::dailySky(date);
        EXPECT_FALSE(sky.ok);
        EXPECT_EQ(sky.reason, "no such date: " + skies::formatCivilDate(date));
        EXPECT_TRUE(sky.code.empty());
    }
}
