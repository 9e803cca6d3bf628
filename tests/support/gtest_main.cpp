// Test programs find the shipped assets where the build keeps them.
#include <gtest/gtest.h>

#include "engine/file_utils.h"

int main(int argc, char** argv) {
    engine::FileUtils::setAssetRoot(SKY_ASSET_ROOT);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
