// The desktop's QR codes read back: a link encoded by the shell's encoder,
// drawn as a PNG with a quiet zone, is decoded by zbarimg (zbar-tools) to the
// same text; a text too long for any QR code is refused with a line.
#include "qrencode_encoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "png_writer.h"
#include "support/temp_folder.h"

namespace {

// The modules as a black-on-white PNG, `scale` pixels a module, four modules of quiet zone.
bool writeQrPng(const engine::QrModules& qr, const std::string& file, int scale = 4) {
    const int side = (qr.size + 8) * scale;
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4, 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int mx = x / scale - 4, my = y / scale - 4;
            if (mx < 0 || my < 0 || mx >= qr.size || my >= qr.size || !qr.at(mx, my)) continue;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            p[0] = p[1] = p[2] = 0;
        }
    }
    return engine::writePng(file, side, side, rgba);
}

std::string output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 256> chunk{};
    while (pipe && fgets(chunk.data(), chunk.size(), pipe.get())) text += chunk.data();
    return text;
}

}  // namespace

TEST(QrCode, ALinkReadsBackFromItsPicture) {
    engine::QrencodeEncoder encoder;
    const std::string link =
        "https://nolva.example/play/#progress=PG___-AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAIQAAAAAAAAAAAAAAAAA-znI";
    engine::QrModules qr;
    ASSERT_TRUE(encoder.encode(link, qr));
    EXPECT_GE(qr.size, 21);
    EXPECT_EQ(qr.dark.size(), static_cast<size_t>(qr.size * qr.size));
    test_support::TempFolder folder;
    ASSERT_TRUE(writeQrPng(qr, folder / "link.png"));
    EXPECT_EQ(output("zbarimg --quiet --raw '" + folder / "link.png" + "' 2>/dev/null"), link + "\n");
}

TEST(QrCode, ATextNoCodeHoldsIsRefused) {
    engine::QrencodeEncoder encoder;
    engine::QrModules qr;
    EXPECT_FALSE(encoder.encode(std::string(8000, 'x'), qr));
}
