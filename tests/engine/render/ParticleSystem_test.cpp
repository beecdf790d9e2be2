/*
 * Runs particle systems from property lists built in memory, with a tiny PNG compressed and
 * encoded into the list as the embedded texture. The lists reach the system either as asset files
 * or as parsed dictionaries, and the systems are then added to a scene and run for some frames.
 * The tests look at particle counts, screen pixels, the shared random generator and the error log.
 * The last test exercises the property list parser by itself, without a scene.
 */
#include "engine/render/ParticleSystem.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/base/PropertyList.hpp"
#include "engine/base/Random.hpp"
#include "tests/engine/render/RenderTest.hpp"

namespace eng {
namespace {

// Compresses in a single deflate call. That works because the output is sized beforehand from
// deflateBound with 32 bytes to spare, so Z_FINISH does not run out of room; total_out then gives
// the real length to cut the string to.
std::string gzip(std::string_view bytes) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);  // 16: gzip header
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Collects eight bits per input byte and gives out six at a time, highest first. Bits already
// written stay in the buffer, but the mask with 63 keeps them out of the result. For "hi" the
// groups are 26, 6 and a rest of four bits, which gives "aGk=".
std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 63];
        }
    }
    // The two or four bits left over are moved up and filled with zeros to make a full group.
    if (bits > 0) {
        out += kAlphabet[(buffer << (6 - bits)) & 63];
    }
    while (out.size() % 4) {
        out += '=';
    }
    return out;
}

/// A particle-designer property list: a fountain of white particles with an embedded texture.
std::string fountainPlist(const std::string& textureData) {
    // The texture text goes in as it stands, without XML escaping, which base64 characters do not
    // need. The test with out-of-range numbers searches for the exact text of the maxParticles,
    // emitterType and blendFuncSource values, so a change to those elements here must be made
    // there too.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>maxParticles</key><real>60</real>
    <key>emitterType</key><real>0</real>
    <key>duration</key><real>-1</real>
    <key>angle</key><real>90</real><key>angleVariance</key><real>20</real>
    <key>speed</key><real>120</real><key>speedVariance</key><real>10</real>
    <key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>
    <key>particleLifespan</key><real>1</real><key>particleLifespanVariance</key><real>0.2</real>
    <key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>8</real>
    <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
    <key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
    <key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
    <key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
    <key>sourcePositionVariancex</key><real>5</real><key>sourcePositionVariancey</key><real>0</real>
    <key>blendFuncSource</key><integer>770</integer>
    <key>blendFuncDestination</key><integer>771</integer>
    <key>textureFileName</key><string>spark.png</string>
    <key>textureImageData</key><string>)" +
           textureData + R"(</string>
</dict>
</plist>
)";
}

class ParticleSystemTest : public test::RenderTest {};

TEST_F(ParticleSystemTest, APlistWithAnEmbeddedTextureLoadsAndEmitsWithoutTouchingTheGameDraws) {
    // The 64 bytes are 4 by 4 pixels with four channels each, all 255, which is opaque white.
    Image dot{4, 4, std::vector<std::uint8_t>(64, 255)};
    const auto png = encodePng(dot, nullptr);
    ASSERT_TRUE(png);
    writeAsset("fountain.plist", fountainPlist(base64(gzip(*png))));

    Scene& scene = startScene();
    Ptr<ParticleSystem> fountain = ParticleSystem::create("fountain.plist");
    ASSERT_TRUE(fountain->isValid()) << (log().errorLines.empty() ? "" : log().errorLines[0]);
    fountain->setPosition(160, 100);
    scene.addChild(fountain);
    // Taken from a separate generator with seed 1, so reading it does not advance the shared one.
    // The later comparison relies on the shared generator starting from the same seed and on
    // nothing drawing from it in this test before then.
    const std::uint32_t nextGameDraw = SeededRandom(1).next();
    frames(30);
    EXPECT_GT(fountain->particleCount(), 20u);
    EXPECT_LE(fountain->particleCount(), fountain->maxParticles());
    EXPECT_EQ(randomU32(), nextGameDraw) << "particles draw from their own generator";

    const Image screen = renderer().readPixels(0, 0, 640, 960);
    std::size_t lit = 0;
    for (std::size_t i = 0; i < screen.rgba.size(); i += 4) {
        // The comparison adds 0 or 1, so this counts pixels with a strong red channel, which the
        // white particles supply.
        lit += screen.rgba[i] > 200;
    }
    EXPECT_GT(lit, 200u);

    fountain->stopSystem();
    // The list allows a lifespan of 1 plus or minus 0.2, so these frames must outlast particles
    // that live up to 1.2 seconds.
    frames(90);
    EXPECT_EQ(fountain->particleCount(), 0u) << "live particles run out after a stop";
    fountain->resetSystem();
    frames(10);
    EXPECT_GT(fountain->particleCount(), 0u);
    EXPECT_TRUE(log().errorLines.empty());
}

TEST_F(ParticleSystemTest, NumbersBeyondAnyRangeAreHeldInRangeBeforeTheyBecomeWholeNumbers) {
    Image dot{4, 4, std::vector<std::uint8_t>(64, 255)};
    const std::string texture = base64(gzip(*encodePng(dot, nullptr)));
    // A count that is too large is held at 100000, and a negative one or a NaN becomes 0. The
    // holding must come before the conversion, because in C++ converting a floating-point value
    // that does not fit the integer type is undefined behaviour.
    const struct {
        const char* count;
        const char* other;  // emitter type and blend factors
        std::size_t maxParticles;
    } cases[] = {
        {"1e30", "1e30", 100000},
        {"-1e30", "-1e30", 0},
        {"nan", "nan", 0},
        {"inf", "-inf", 100000},
    };
    Scene& scene = startScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::string list = fountainPlist(texture);
        // Replaces the first match only. If the text is not found, find returns npos and
        // std::string::replace throws, so a mismatch with the list cannot pass unnoticed.
        auto replace = [&](const std::string& what, const std::string& with) {
            list.replace(list.find(what), what.size(), with);
        };
        replace("<key>maxParticles</key><real>60</real>",
                std::string("<key>maxParticles</key><real>") + c.count + "</real>");
        replace("<key>emitterType</key><real>0</real>",
                std::string("<key>emitterType</key><real>") + c.other + "</real>");
        replace("<integer>770</integer>", std::string("<real>") + c.other + "</real>");
        Ptr<ParticleSystem> system =
            ParticleSystem::createWithDictionary(*parsePropertyList(list, nullptr), "odd");
        EXPECT_EQ(system->maxParticles(), c.maxParticles);
        scene.addChild(system);
        frames(2);
        EXPECT_LE(system->particleCount(), system->maxParticles());
        // Taking the system out of the scene keeps it from running along with the next case.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AMissingOrDamagedListGivesAnEmptySystemAndOneLineTheFirstTimeOnly) {
    writeAsset("bad.plist", "<plist><dict><key>maxParticles</key><real>ten</real></dict></plist>");
    writeAsset("notexture.plist", "<plist><dict><key>maxParticles</key><real>10</real></dict></plist>");
    // This texture passes the base64 and gzip steps and fails only as a picture, while the next
    // list already fails at base64. Both must end in the same kind of message.
    writeAsset("broken-texture.plist", fountainPlist(base64(gzip("not a picture"))));
    writeAsset("not-base64.plist", fountainPlist("%%%%"));
    const struct {
        const char* file;
        const char* line;
    } cases[] = {
        {"absent.plist", "particles \"absent.plist\": no such file in the assets folder"},
        {"bad.plist", "particles \"bad.plist\": not a property list"},
        {"notexture.plist", "particles \"notexture.plist\": no texture"},
        {"broken-texture.plist",
         "particles \"broken-texture.plist\": no texture: the embedded texture cannot be read ("},
        {"not-base64.plist",
         "particles \"not-base64.plist\": no texture: the embedded texture cannot be read (not base64)"},
    };
    Scene& scene = startScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared once per file and not per effect, so the count below covers all five creations.
        log().errorLines.clear();
        for (int effect = 0; effect < 5; ++effect) {  // a game makes the same effect again and again
            Ptr<ParticleSystem> system = ParticleSystem::create(c.file);
            scene.addChild(system);
            frames(2);
            EXPECT_FALSE(system->isValid());
            EXPECT_EQ(system->particleCount(), 0u);
        }
        // Only lines that begin with "particles" are counted as being about the list, since a
        // texture may add a line of its own.
        std::vector<std::string> aboutTheList;
        for (const std::string& line : log().errorLines) {
            if (line.rfind("particles", 0) == 0) {
                aboutTheList.push_back(line);
            }
        }
        ASSERT_EQ(aboutTheList.size(), 1u) << "for five effects";
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It lets the expected text stop at an open bracket, with the detailed reason left
        // open.
        EXPECT_EQ(aboutTheList[0].rfind(c.line, 0), 0u) << aboutTheList[0];
        EXPECT_LE(log().errorLines.size(), 2u) << "besides it, at most the texture file's own line, once";
    }
}

TEST(PropertyList, ParsesEveryKindOfValueAndRefusesBrokenText) {
    std::string error;
    const auto plist = parsePropertyList(R"(<?xml version="1.0"?><!-- saved by a designer -->
<plist version="1.0"><dict>
  <key>name</key><string>stars &amp; hearts</string>
  <key>count</key><integer> -3 </integer>
  <key>rate</key><real>2.5e1</real>
  <key>on</key><true/><key>off</key><false/>
  <key>bytes</key><data>aGVs
  bG8=</data>
  <key>list</key><array><integer>1</integer><string/><dict/></array>
</dict></plist>)",
                                         &error);
    ASSERT_TRUE(plist) << error;
    EXPECT_EQ((*plist)["name"].asString(), "stars & hearts");
    EXPECT_EQ((*plist)["count"].asInt(), -3);
    EXPECT_EQ((*plist)["rate"].asDouble(), 25.0);
    EXPECT_TRUE((*plist)["on"].asBool());
    // The argument is the opposite of the expected value, so a fallback to it would show up as a
    // failure.
    EXPECT_FALSE((*plist)["off"].asBool(true));
    EXPECT_EQ((*plist)["bytes"].asString(), "hello");
    EXPECT_EQ((*plist)["list"].size(), 3u);

    // In order: empty text, a key without a value, a value without a key, a wrong closing tag,
    // data that is not base64, and elements left open at the end.
    for (const char* broken :
         {"", "<plist><dict><key>a</key></dict></plist>", "<plist><dict><string>x</string></dict></plist>",
          "<plist><array><integer>1</array></plist>", "<plist><data>!!</data></plist>",
          "<plist><dict><key>a</key><real>1</real>"}) {
        EXPECT_FALSE(parsePropertyList(broken, &error)) << broken;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace eng
