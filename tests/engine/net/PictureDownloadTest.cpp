/*
 * Checks how HttpClient handles pictures: the size limits, the moment an image download counts as
 * done, and downloads dropped halfway. The helpers build either bare headers, which can declare a
 * size without holding pixels, or whole PNGs encoded by Texture. The fixture registers such a body
 * and starts an image download for it, and the tests then poll the client.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PollUntil.h"
#include "TestResponder.h"
#include "engine/net/HttpClient.h"

namespace vx {
namespace {

using test::pollUntil;
using test::pollUntilDone;
using test::TestResponder;

// Writes the lowest bytes of value, highest first, as PNG and JPEG store numbers. Value 17 in 2
// bytes takes shifts 8 and 0 and gives hex 00 11. Higher bytes are dropped silently, so a JPEG
// side must stay below 65536.
void appendBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The checksum PNG puts after each chunk, worked out bit by bit. 0 - (crc & 1) is all ones when
// the lowest bit is set and zero otherwise, so the constant is mixed in only for a set bit.
uint32_t crc32(std::string_view data) {
    uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// The start of a PNG up to its header chunk: enough to declare a size, with no pixel data.
std::string pngHeader(uint32_t width, uint32_t height) {
    std::string chunk = "IHDR";
    appendBigEndian(chunk, width, 4);
    appendBigEndian(chunk, height, 4);
    chunk += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    // 13 counts the chunk's data alone: 4 + 4 for the sides and 5 for the format. The type name is
    // not counted, but the checksum covers it, which is why chunk begins with it.
    appendBigEndian(png, 13, 4);
    png += chunk;
    appendBigEndian(png, crc32(chunk), 4);
    return png;
}

// The start of a baseline JPEG up to its frame header, which declares the size.
std::string jpegHeader(uint32_t width, uint32_t height) {
    std::string jpeg = "\xFF\xD8\xFF\xC0";
    // The segment length includes its own two bytes: 2 + 1 for the sample depth + 4 for the sides
    // + 10 for the components = 17. JPEG stores the height before the width.
    appendBigEndian(jpeg, 17, 2);
    jpeg += '\x08';
    appendBigEndian(jpeg, height, 2);
    appendBigEndian(jpeg, width, 2);
    jpeg += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    return jpeg;
}

std::string pngOf(int width, int height) {
    Texture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, {x / float(width), y / float(height), 0.5f, 1});
    std::vector<uint8_t> png;
    // An ASSERT would not compile here, as it needs a function returning void.
    EXPECT_TRUE(picture.encodePng(png));
    return {png.begin(), png.end()};
}

class PictureDownloadTest : public ::testing::Test {
protected:
    // The reply is registered before the request starts, or the responder could answer 404.
    std::shared_ptr<Download> fetch(const std::string& path, const std::string& body) {
        server.answer(path, {.body = body, .contentType = "image/png"});
        return client.get(server.url(path), ReplyKind::Image);
    }

    TestResponder server;
    HttpClient client;
};

// The refusal is an error of the download although HTTP itself succeeded with 200. 8193x16 breaks
// only the side limit, and 4097x4096 = 16781312 only the pixel limit, by 4096; 4096x4096 meets it
// exactly and passes.
TEST_F(PictureDownloadTest, ADeclaredSizeOverTheLimitsIsRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::string picture;
        const char* error;  // "" when the size passes: the header alone then decodes to nothing
    };
    const Case cases[] = {
        {"png 16000x16000", pngHeader(16000, 16000),
         "Picture too large: 16000x16000 pixels, the limit is 8192 a side and 16777216 in all"},
        {"jpeg 16000x16000", jpegHeader(16000, 16000),
         "Picture too large: 16000x16000 pixels, the limit is 8192 a side and 16777216 in all"},
        {"png one side too long", pngHeader(8193, 16),
         "Picture too large: 8193x16 pixels, the limit is 8192 a side and 16777216 in all"},
        {"png too many pixels", pngHeader(4097, 4096),
         "Picture too large: 4097x4096 pixels, the limit is 8192 a side and 16777216 in all"},
        {"png at the limits", pngHeader(4096, 4096), ""},
        {"png long and thin", pngHeader(8192, 16), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = std::string("/") + c.name;
        // A space cannot stand in a request's path, so "png 16000x16000" is fetched as
        // /png-16000x16000.
        std::replace(path.begin(), path.end(), ' ', '-');
        auto download = fetch(path, c.picture);
        ASSERT_TRUE(pollUntilDone(client, *download));
        EXPECT_EQ(download->error(), c.error);
        EXPECT_EQ(download->texture(), nullptr);
        EXPECT_EQ(download->responseCode(), 200);
    }
}

TEST_F(PictureDownloadTest, AnImageDownloadIsDoneOnlyOnceItsPictureIsDecoded) {
    const std::string png = pngOf(256, 128);
    std::vector<std::shared_ptr<Download>> downloads;
    for (int i = 0; i < 12; ++i) downloads.push_back(fetch("/picture/" + std::to_string(i), png));
    bool doneWithoutPicture = false;
    // pollUntil tests this condition before each poll, so a download that is done without its
    // texture is caught even if the texture follows one poll later.
    ASSERT_TRUE(pollUntil(client, [&] {
        bool allDone = true;
        for (const auto& download : downloads) {
            // There is no early exit: later downloads have to be looked at even while an earlier
            // one is still running.
            allDone = allDone && download->isDone();
            if (download->isDone() && !download->texture()) doneWithoutPicture = true;
        }
        return allDone;
    }));
    EXPECT_FALSE(doneWithoutPicture);
    for (const auto& download : downloads) {
        EXPECT_EQ(download->error(), "");
        EXPECT_EQ(download->texture()->width(), 256);
        EXPECT_EQ(download->texture()->height(), 128);
        EXPECT_EQ(download->progress(), 1.0f);
    }
    EXPECT_EQ(client.activeTransfers(), 0u);
}

TEST_F(PictureDownloadTest, DroppingPicturesWhileTheyDecodeIsHarmless) {
    const std::string png = pngOf(512, 512);
    std::vector<std::shared_ptr<Download>> downloads;
    for (int i = 0; i < 12; ++i) downloads.push_back(fetch("/picture/" + std::to_string(i), png));
    // One dropped per poll: some while they transfer, some while they decode, some when done.
    ASSERT_TRUE(pollUntil(client, [&] {
        if (!downloads.empty()) downloads.erase(downloads.begin());
        // An empty list is not enough; the client's count of transfers must come down to zero as
        // well.
        return downloads.empty() && client.activeTransfers() == 0;
    }));

    std::shared_ptr<Download> outliving;
    {
        HttpClient shortLived;
        server.answer("/last.png", {.body = png});
        outliving = shortLived.get(server.url("/last.png"), ReplyKind::Image);
        ASSERT_TRUE(pollUntil(shortLived, [&] { return outliving->progress() == 1.0f; }));
    }
    EXPECT_TRUE(outliving->isDone());
    // Full progress means the body has arrived, but the decode may still be running when the
    // client goes. Both ends are right: a finished picture, or none and "Cancelled".
    if (!outliving->texture()) {
        EXPECT_EQ(outliving->error(), "Cancelled");
    }
}

}  // namespace
}  // namespace vx
