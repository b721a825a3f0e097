#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/math/Math.h"

namespace vx {
namespace {

// Mat4::trs is the product translate * rotate * scale written out; it must give the very bits
// of the product, signs of zero included, since cached world matrices are compared bit for bit.
TEST(Mat4, TrsGivesTheBitsOfTheProduct) {
    struct Case {
        Vec3 t;
        Quat q;
        Vec3 s;
    };
    const Case cases[] = {
        {{}, Quat::identity(), Vec3::one()},
        {{1, -2, 3.5f}, Quat::euler(30, 45, 60), {2, 0.5f, -1}},
        {{-0.0f, 0, -0.0f}, Quat::euler(0, 180, 0), {-0.0f, 1, 1}},
        {{1e6f, -1e-6f, 0}, Quat::euler(-90, 0, 0), {0, 0, 0}},
        {{0.1f, 0.2f, 0.3f}, Quat{-0.0f, 0.7071068f, -0.0f, 0.7071068f}, {-3, -3, -3}},
    };
    for (const Case& c : cases) {
        const Mat4 direct = Mat4::trs(c.t, c.q, c.s);
        const Mat4 product = Mat4::translate(c.t) * Mat4::rotate(c.q) * Mat4::scale(c.s);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(direct.m[i]), std::bit_cast<uint32_t>(product.m[i]))
                << "entry " << i << ": " << direct.m[i] << " against " << product.m[i];
    }
}

}  // namespace
}  // namespace vx
