/*
 * Checks the math types against small values that can be worked out by hand. Short edge cases sit
 * in a table of named functions run by one test, while inversion, quaternions, aiming and number
 * texts have tests of their own. The expectations rest on row vectors: translation is in the
 * fourth row and the left matrix of a product acts first. Results that must be stored or returned
 * unchanged are compared exactly, and those that pass through trigonometry with a tolerance.
 */
#include "engine/foundation/math/bounding_box.h"
#include "engine/foundation/math/color.h"
#include "engine/foundation/math/frustum.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/math/matrix.h"
#include "engine/foundation/math/random.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// An absolute tolerance, suited to results of about size 1.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const cVector3d& actual, const cVector3d& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const cMatrix& actual, const cMatrix& expected, float tolerance = kTolerance)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], tolerance)
                << "row " << row << " column " << column;
        }
    }
}

cAxisAlignedBox UnitBox()
{
    return cAxisAlignedBox::FromPoints({0, 0, 0}, {1, 1, 1});
}

// The box covers x to x + 1. Placed at 1 it shares a face with the box at 0, and placed at 2 it
// leaves a gap of 1.
cOrientedBox UnitBoxAt(float x)
{
    cOrientedBox box;
    box.SetLocalBox(UnitBox());
    cMatrix placement;
    placement.MakeTranslation(x, 0, 0);
    box.SetMatrix(placement);
    return box;
}

// A left-handed perspective projection with depth 0..1, as the camera builds it.
cMatrix Perspective(float fov, float aspect, float nearZ, float farZ)
{
    // The cotangent of half the angle; a field of view of 90 degrees gives 1.
    const float h = std::cos(fov / 2) / std::sin(fov / 2);
    cMatrix p;
    p._11 = h / aspect;
    p._22 = h;
    // Together with _43 this maps the near plane to depth 0 and the far plane to 1 after the
    // division by w. For 1 and 100 the two are 100/99 and -100/99: z = 1 gives 0, and z = 100
    // gives 100 / 100 = 1.
    p._33 = farZ / (farZ - nearZ);
    // Copies z into w, so the later division makes distant things smaller.
    p._34 = 1;
    p._43 = -nearZ * farZ / (farZ - nearZ);
    // Has to be cleared, because a new matrix is the identity and has 1 here.
    p._44 = 0;
    return p;
}

// Signed: positive on the side the normal points to. It is a true distance only for a normal of
// unit length, but the checks below need just the sign.
float PlaneDistance(const sPlane& plane, const cVector3d& point)
{
    return plane.a * point.x + plane.b * point.y + plane.c * point.z + plane.d;
}

// An ASSERT that fails inside a check leaves only that function, so the remaining cases still run.
struct sMathCase
{
    const char* name;
    std::function<void()> check;
};

const sMathCase kMathCases[] = {
    {"empty box plus one point is that point",
     [] {
         cAxisAlignedBox box;
         EXPECT_TRUE(box.IsEmpty());
         // The point must replace both corners; a box that began at the origin would stretch from
         // there instead.
         box.AddPoint({1, 2, 3});
         EXPECT_EQ(box.min, cVector3d(1, 2, 3));
         EXPECT_EQ(box.max, cVector3d(1, 2, 3));
     }},
    {"clamp takes its bounds in either order",
     [] {
         EXPECT_EQ(Clamp(5, 0, 1), 1);
         EXPECT_EQ(Clamp(5, 1, 0), 1);
         EXPECT_EQ(Clamp(-1, 1, 0), 0);
         EXPECT_EQ(Clamp(0.5f, 1, 0), 0.5f);
     }},
    {"min float, sign",
     [] {
         const float a = 2, b = 2, c = 1;
         // Comparing addresses shows that a reference to the argument itself is returned, and that
         // the first one wins when both are equal.
         EXPECT_EQ(&MinFloat(a, b), &a);
         EXPECT_EQ(&MinFloat(a, c), &c);
         EXPECT_EQ(Sign(-3), -1);
         EXPECT_EQ(Sign(0.1f), 1);
         EXPECT_EQ(Sign(0), 0);
         // NaN is neither above nor below zero, so it ends up with the zero result.
         EXPECT_EQ(Sign(std::numeric_limits<float>::quiet_NaN()), 0);
     }},
    {"normalize leaves tiny vectors alone",
     [] {
         cVector3d tiny(0, 0, 0.000001f);
         tiny.Normalize();
         // Exact equality: below the cut-off the vector is not scaled at all, which avoids
         // dividing by a length close to zero.
         EXPECT_EQ(tiny, cVector3d(0, 0, 0.000001f));
         ExpectNear(cVector3d(3, 0, 4).Normalized(), {0.6f, 0, 0.8f});
     }},
    {"angle to is defined for zero and parallel vectors",
     [] {
         // A zero vector has no direction and the quotient would be 0 / 0, so the angle is defined
         // as 0.
         EXPECT_EQ(cVector3d(0, 0, 0).AngleTo({1, 0, 0}), 0);
         EXPECT_EQ(cVector3d(1, 0, 0).AngleTo({0, 0, 0}), 0);
         // Rounding puts this quotient above 1; unclamped it gives NaN.
         const cVector3d v(0.1f, 0.38f, 0.73f);
         EXPECT_FALSE(std::isnan(v.AngleTo(v * 2)));
         // The tolerance is wider because the arc cosine is steep near 1 and -1: a rounding error
         // of 6e-8 in the cosine already shifts the angle by about 3.5e-4.
         EXPECT_NEAR(v.AngleTo(v * 2), 0, 1e-3f);
         EXPECT_NEAR(v.AngleTo(v * -1), kPi, 1e-3f);
         EXPECT_NEAR(cVector3d(1, 0, 0).AngleTo({0, 2, 0}), kPi / 2, kTolerance);
     }},
    {"cross product is this x other",
     [] {
         EXPECT_EQ(cVector3d(1, 0, 0).Cross({0, 1, 0}), cVector3d(0, 0, 1));
     }},
    {"random range does not draw when a >= b",
     [] {
         // The first number after the seed is noted and the seed set again. If either call with a
         // >= b used up a number, the next Random() would no longer match it. Both calls return
         // their first argument.
         SeedRandomWith(42);
         const int first = Random();
         SeedRandomWith(42);
         EXPECT_EQ(RandomRange(2, 2), 2);
         EXPECT_EQ(RandomRange(3, 1), 3);
         EXPECT_EQ(Random(), first);
         const float drawn = RandomRange(1, 3);
         EXPECT_GE(drawn, 1);
         EXPECT_LE(drawn, 3);
     }},
    {"random values cover 0..32767 and the unit ends",
     [] {
         SeedRandomWith(7);
         bool sawZero = false, sawOne = false;
         // At one chance in 32768 per draw, two million draws meet each end about 61 times on
         // average. The loop stops once both have been seen.
         for (int i = 0; i < 2000000 && !(sawZero && sawOne); ++i) {
             const float unit = RandomUnit();
             ASSERT_GE(unit, 0);
             ASSERT_LE(unit, 1);
             sawZero = sawZero || unit == 0;
             sawOne = sawOne || unit == 1;
         }
         EXPECT_TRUE(sawZero);
         EXPECT_TRUE(sawOne);
     }},
    {"parse matrix with three numbers",
     [] {
         cMatrix matrix;
         // Values that must not survive: parsing starts from the identity, so _14 returns to 0 and
         // _44 to 1, and only the numbers found are then written.
         matrix._14 = 5;
         matrix._44 = 7;
         EXPECT_EQ(ParseMatrix("2 3 4", matrix), 3);
         cMatrix expected;
         expected._11 = 2;
         expected._12 = 3;
         expected._13 = 4;
         EXPECT_EQ(matrix, expected);
         EXPECT_EQ(ParseMatrix("", matrix), 0);
         // Parsing stops at the first word that is not a number, so the 4 behind it is not
         // counted.
         EXPECT_EQ(ParseMatrix("1 2 x 4", matrix), 2);
     }},
    {"unpack argb",
     [] {
         // Starting at -1 shows that all four outputs are written, including those that become 0.
         float a = -1, r = -1, g = -1, b = -1;
         UnpackArgb(0x80FF0000u, a, r, g, b);
         EXPECT_EQ(a, 128.0f / 255.0f);
         EXPECT_EQ(r, 1);
         EXPECT_EQ(g, 0);
         EXPECT_EQ(b, 0);
         sColor color;
         color.SetArgb(0x000000FFu);
         // The lowest byte is blue and the top byte alpha, while sColor lists red, green, blue,
         // alpha.
         EXPECT_EQ(color, (sColor{0, 0, 1, 0}));
         EXPECT_EQ(sColor::Min({0.5f, 1, 0, 1}, {1, 0.25f, 1, 0}), (sColor{0.5f, 0.25f, 0, 0}));
     }},
    {"look at along +z keeps the identity",
     [] {
         cMatrix camera;
         camera.MakeTranslation(0, 0, -1800);
         camera.LookAt({0, 0, 0});
         cMatrix expected;
         expected.MakeTranslation(0, 0, -1800);
         EXPECT_EQ(camera, expected);
     }},
    {"rotation z and axis rotation agree",
     [] {
         cMatrix z;
         z.MakeRotationZ(0.3f);
         EXPECT_NEAR(z._11, std::cos(0.3f), kTolerance);
         EXPECT_NEAR(z._12, std::sin(0.3f), kTolerance);
         EXPECT_NEAR(z._21, -std::sin(0.3f), kTolerance);
         cMatrix axis;
         // The axis has length 5, so the function must normalise it itself to match the plain z
         // rotation.
         ExpectNear(axis.MakeRotationAxis({0, 0, 5}, 0.3f), z);
         // A quarter turn about z takes x to y.
         z.MakeRotationZ(kPi / 2);
         ExpectNear(TransformPoint({1, 0, 0}, z), {0, 1, 0});
     }},
    {"a product applies the left matrix first",
     [] {
         cMatrix move, turn;
         move.MakeTranslation(1, 0, 0);
         turn.MakeRotationZ(kPi / 2);
         // The origin moves to (1, 0, 0) and is then turned to (0, 1, 0). In the other order it
         // would end at (1, 0, 0).
         ExpectNear(TransformPoint({0, 0, 0}, move * turn), {0, 1, 0});
         cMatrix scaled;
         // Translation comes first in the argument list, but scaling is applied first: 1 * 2 + 10
         // = 12.
         scaled.MakeScaleTranslation({10, 20, 30}, {2, 3, 4});
         ExpectNear(TransformPoint({1, 1, 1}, scaled), {12, 23, 34});
     }},
    {"segment through the unit box and along its face",
     [] {
         const cAxisAlignedBox box = UnitBox();
         // A segment is a start and the vector to its end, not two points: this one runs from x =
         // -10 to x = 10.
         EXPECT_TRUE(box.IntersectsSegment({{-10, 0.5f, 0.5f}, {20, 0, 0}}));
         EXPECT_TRUE(box.IntersectsSegment({{-10, 1, 0.5f}, {20, 0, 0}}));
         EXPECT_FALSE(box.IntersectsSegment({{-10, 1.01f, 0.5f}, {20, 0, 0}}));
         EXPECT_FALSE(box.IntersectsSegment({{-10, 0.5f, 0.5f}, {0, 20, 0}}));
         // A segment of length zero counts as a point, here inside the box.
         EXPECT_TRUE(box.IntersectsSegment({{0.5f, 0.5f, 0.5f}, {0, 0, 0}}));
     }},
    {"oriented boxes: same, apart and touching",
     [] {
         cOrientedBox a = UnitBoxAt(0), same = UnitBoxAt(0), apart = UnitBoxAt(2), touching = UnitBoxAt(1);
         EXPECT_TRUE(a.Intersects(same));
         EXPECT_FALSE(a.Intersects(apart));
         EXPECT_TRUE(a.Intersects(touching));
         // Moving a box after a test is seen by the next one.
         touching.SetMatrix(apart.matrix);
         EXPECT_FALSE(a.Intersects(touching));
     }},
    {"transform boxes; an empty box stays empty",
     [] {
         cAxisAlignedBox box = UnitBox();
         cMatrix turn;
         turn.MakeRotationZ(kPi / 2);
         // The corner (1, 1) turns to (-1, 1), and the result is the axis-aligned box around all
         // turned corners.
         box.Transform(turn);
         ExpectNear(box.min, {-1, 0, 0});
         ExpectNear(box.max, {0, 1, 1});
         cAxisAlignedBox empty;
         empty.Transform(turn);
         // An empty box must be left as it is; turning its extreme limits would give it a
         // meaningless extent.
         EXPECT_TRUE(empty.IsEmpty());
         EXPECT_EQ(empty.min.x, std::numeric_limits<float>::max());
     }},
    {"xy overlap and inside count edges",
     [] {
         const cAxisAlignedBox unit = UnitBox();
         // Shares only the edge x = 1 with the unit box and lies far above it in z, which the XY
         // tests ignore.
         const cAxisAlignedBox right = cAxisAlignedBox::FromPoints({1, 0, 5}, {2, 1, 6});
         const cAxisAlignedBox farRight = cAxisAlignedBox::FromPoints({1.5f, 0, 0}, {2, 1, 1});
         EXPECT_TRUE(BoxesOverlapXY(unit, right));
         EXPECT_FALSE(BoxesOverlapXY(unit, farRight));
         EXPECT_TRUE(BoxInsideXY(unit, unit));
         EXPECT_TRUE(BoxInsideXY(cAxisAlignedBox::FromPoints({0, 0, -9}, {1, 0.5f, 9}), unit));
         EXPECT_FALSE(BoxInsideXY(right, unit));
     }},
    {"frustum planes from a perspective",
     [] {
         cFrustum frustum;
         // With 90 degrees and aspect 1 the side planes lie where |x| equals z. At depth 50 the
         // point with x = -60 is therefore outside the left plane but still inside the right one.
         // Normals point inwards.
         frustum.SetFromMatrix(Perspective(kPi / 2, 1, 1, 100));
         const cVector3d inside(0, 0, 50), behind(0, 0, -5), beyond(0, 0, 200), left(-60, 0, 50);
         for (const sPlane& plane : frustum.planes) {
             EXPECT_GT(PlaneDistance(plane, inside), 0);
         }
         EXPECT_LT(PlaneDistance(frustum.planes[cFrustum::PLANE_NEAR], behind), 0);
         EXPECT_LT(PlaneDistance(frustum.planes[cFrustum::PLANE_FAR], beyond), 0);
         EXPECT_LT(PlaneDistance(frustum.planes[cFrustum::PLANE_LEFT], left), 0);
         EXPECT_GT(PlaneDistance(frustum.planes[cFrustum::PLANE_RIGHT], left), 0);
     }},
};

TEST(MathTest, EdgeCases)
{
    for (const sMathCase& testCase : kMathCases) {
        SCOPED_TRACE(testCase.name);
        testCase.check();
    }
}

TEST(MathTest, InverseTimesMatrixIsIdentity)
{
    cMatrix affine;
    affine.MakeRotationAxis({1, 2, 3}, 0.7f);
    cMatrix scale;
    scale.MakeScaleTranslation({4, -5, 6}, {2, 0.5f, 3});
    affine = affine * scale;
    cMatrix general = affine;
    // Values in the fourth column make the matrix projective, so an inverse that only handles
    // rotation, scale and translation would fail here.
    general._14 = 0.25f;
    general._24 = -0.5f;
    general._34 = 0.1f;
    general._44 = 2;
    for (const cMatrix& matrix : {affine, general, Perspective(1, 1.33f, 1, 1000)}) {
        // Invert works in place, so the original is kept for the products. They are checked in
        // both orders.
        cMatrix inverse = matrix;
        ASSERT_TRUE(inverse.Invert());
        ExpectNear(inverse * matrix, cMatrix());
        ExpectNear(matrix * inverse, cMatrix());
    }

    cMatrix singular;
    // This leaves the first row all zero, hence a determinant of zero. Invert must report that and
    // leave the matrix untouched.
    singular._11 = 0;
    const cMatrix before = singular;
    EXPECT_FALSE(singular.Invert());
    EXPECT_EQ(singular, before);
}

TEST(MathTest, TransposeSwapsRowsAndColumns)
{
    cMatrix matrix;
    for (int i = 0; i < 16; ++i) {
        // Sixteen different values make any misplaced cell visible: 6 sits at row 1, column 2 and
        // must move to row 2, column 1.
        matrix.m[i / 4][i % 4] = static_cast<float>(i);
    }
    matrix.Transpose();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(matrix.m[i % 4][i / 4], static_cast<float>(i));
    }
}

TEST(MathTest, QuaternionRoundTrip)
{
    // Half turns give a negative trace, so every branch of the conversion is used.
    const struct
    {
        cVector3d axis;
        float angle;
    } rotations[] = {{{0, 0, 1}, 0.4f}, {{1, 0, 0}, kPi}, {{0, 1, 0}, kPi}, {{0, 0, 1}, kPi}, {{1, -2, 0.5f}, 2.5f}};
    for (const auto& rotation : rotations) {
        cMatrix matrix;
        matrix.MakeRotationAxis(rotation.axis, rotation.angle);
        const sQuaternion q = matrix.ToQuaternion();
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, kTolerance);
        cMatrix back;
        back.FromQuaternion(q);
        // Matrices are compared rather than quaternions, since q and -q describe the same
        // rotation.
        ExpectNear(back, matrix);
    }
    // The quaternion of a turn about an axis is (axis sin(a/2), cos(a/2)).
    cMatrix turn;
    turn.MakeRotationZ(0.5f);
    const sQuaternion q = turn.ToQuaternion();
    EXPECT_NEAR(q.z, std::sin(0.25f), kTolerance);
    EXPECT_NEAR(q.w, std::cos(0.25f), kTolerance);
}

// For z turns only the z and w parts are non-zero, the sine and cosine of half the angle.
sQuaternion TurnAboutZ(float angle)
{
    cMatrix matrix;
    matrix.MakeRotationZ(angle);
    return matrix.ToQuaternion();
}

TEST(MathTest, SlerpEndpointsAndShortArc)
{
    const sQuaternion start = TurnAboutZ(0.2f);
    const sQuaternion end = TurnAboutZ(1.4f);
    sQuaternion result;
    QuaternionSlerp(result, start, end, 0);
    EXPECT_NEAR(result.z, start.z, kTolerance);
    EXPECT_NEAR(result.w, start.w, kTolerance);
    QuaternionSlerp(result, start, end, 1);
    EXPECT_NEAR(result.z, end.z, kTolerance);
    EXPECT_NEAR(result.w, end.w, kTolerance);
    QuaternionSlerp(result, start, end, 0.5f);
    // Halfway between 0.2 and 1.4 is a turn of 0.8, and a quaternion holds half of that.
    EXPECT_NEAR(result.z, std::sin(0.4f), kTolerance);
    EXPECT_NEAR(result.w, std::cos(0.4f), kTolerance);

    // The end given with the opposite sign is the same rotation; the path still takes the short way, so
    // halfway from 0 to a quarter turn is an eighth turn, not three eighths the other way.
    const sQuaternion quarter = TurnAboutZ(kPi / 2);
    const sQuaternion flipped{-quarter.x, -quarter.y, -quarter.z, -quarter.w};
    QuaternionSlerp(result, sQuaternion(), flipped, 0.5f);
    cMatrix halfway;
    // Compared as a matrix, because the blended quaternion may come out with either sign.
    halfway.FromQuaternion(result);
    cMatrix eighth;
    eighth.MakeRotationZ(kPi / 4);
    ExpectNear(halfway, eighth);

    // Equal rotations blend without dividing by a vanishing sine; the result may alias an input.
    result = start;
    QuaternionSlerp(result, result, start, 0.3f);
    EXPECT_NEAR(result.z, start.z, kTolerance);
    EXPECT_NEAR(result.w, start.w, kTolerance);
}

TEST(MathTest, LookAtPointsTheZAxisAtTheTarget)
{
    // The targets include straight along y, where a y up vector would be parallel to the view
    // direction, and straight back along z, the opposite of the starting direction.
    const struct
    {
        cVector3d position;
        cVector3d target;
    } cases[] = {
        {{0, 0, 0}, {1, 0, 0}},         {{0, 0, 0}, {0, 1, 0}},  {{10, -5, 3}, {12, 1, 7}},
        {{0, 0, -1800}, {300, 200, 0}}, {{0, 0, 5}, {0, 0, -5}}, {{1, 2, 3}, {-4, -6, -8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target.x << " " << c.target.y << " " << c.target.z);
        cMatrix matrix;
        matrix.MakeTranslation(c.position);
        matrix.LookAt(c.target);
        // Row 2 is where the z axis ends up under the rotation.
        ExpectNear(matrix.GetRow(2), (c.target - c.position).Normalized());
        EXPECT_EQ(matrix.GetTranslation(), c.position);
        // Still a rotation: unit rows at right angles.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(matrix.GetRow(i).Length(), 1, kTolerance);
            // Pairs rows 0 and 1, 1 and 2, then 2 and 0.
            EXPECT_NEAR(matrix.GetRow(i).Dot(matrix.GetRow((i + 1) % 3)), 0, kTolerance);
        }
        EXPECT_EQ(matrix._14, 0);
        EXPECT_EQ(matrix._44, 1);
    }
    // A target at the position gives no direction; the rotation stays the identity.
    cMatrix matrix;
    matrix.MakeTranslation(1, 2, 3);
    matrix.LookAt({1, 2, 3});
    cMatrix expected;
    expected.MakeTranslation(1, 2, 3);
    EXPECT_EQ(matrix, expected);
}

TEST(MathTest, NumberTexts)
{
    EXPECT_EQ(FloatToString(1), "1.000000");
    EXPECT_EQ(FloatToString(-0.5f), "-0.500000");
    // Leading spaces are skipped and reading ends at the first character that cannot belong to the
    // number.
    EXPECT_EQ(StringToFloat("  2.5xyz"), 2.5f);
    EXPECT_EQ(StringToFloat("+3e2"), 300);
    EXPECT_EQ(StringToFloat("abc"), 0);
    EXPECT_EQ(StringToFloat("-"), 0);
    // Too large a number becomes infinity and too small a one zero, instead of counting as
    // unreadable.
    EXPECT_EQ(StringToFloat("1e999"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(StringToFloat("-1e999"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(StringToFloat("1e-999"), 0);
    EXPECT_EQ(VectorToString(cVector2d(1, 2)), "1.000000 2.000000");
    cVector3d v(9, 9, 9);
    EXPECT_EQ(ParseVector("1 2", v), 2);
    // Components without a number keep their old value, unlike in ParseMatrix, which starts again
    // from the identity.
    EXPECT_EQ(v, cVector3d(1, 2, 9));
}

TEST(MathTest, MatrixTextOfExtremeValuesRoundTrips)
{
    cMatrix matrix;
    const float largest = std::numeric_limits<float>::max();
    for (int i = 0; i < 12; ++i) {
        // Matrix text holds twelve numbers, three for each of the four rows; the fourth column is
        // not written.
        matrix.m[i / 3][i % 3] = i % 2 == 0 ? -largest : largest;
    }
    const std::string text = MatrixToString(matrix);
    // The largest float prints with 39 digits before the point and 6 after it, so the text is over
    // 550 characters long and no small fixed buffer would hold it.
    EXPECT_GT(text.size(), 200u);
    cMatrix parsed;
    EXPECT_EQ(ParseMatrix(text, parsed), 12);
    EXPECT_EQ(parsed, matrix);

    cMatrix placed;
    // The last three numbers are the fourth row, the translation.
    EXPECT_EQ(ParseMatrix("1 0 0 0 1 0 0 0 1 10 20 30", placed), 12);
    EXPECT_EQ(MatrixToString(placed), "1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 "
                                      "1.000000 10.000000 20.000000 30.000000");
}

// Sets LC_NUMERIC to a decimal-comma locale. Machines often have none installed, so one is compiled from
// the system's locale sources into a temporary folder that LOCPATH points at.
bool UseDecimalCommaLocale(const qd7test::TempDir& dir)
{
    // On success this already switches the process, so nothing more is needed.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        return true;
    }
    // The folder must carry the locale's name, since that is what setlocale looks for below
    // LOCPATH.
    const std::string target = dir.Str() + "/de_DE.UTF-8";
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::is_directory(target)) {
        return false;
    }
    ::setenv("LOCPATH", dir.Str().c_str(), 1);
    // The variable is needed only while the locale is loaded and is removed right after, so later
    // lookups use the system's own locales.
    bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ::unsetenv("LOCPATH");
    return set;
}

TEST(MathTest, NumberTextsIgnoreTheUserLocale)
{
    // A null locale only asks for the current setting. The answer is copied because later
    // setlocale calls may overwrite the string.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    qd7test::TempDir dir;
    if (!UseDecimalCommaLocale(dir)) {
        GTEST_SKIP() << "no decimal-comma locale could be installed (needs localedef and the locales package)";
    }
    char comma[16];
    std::snprintf(comma, sizeof comma, "%.1f", 0.5); // proves the locale is in force
    // The results are only stored here and checked after the old locale is back, so a failing
    // check cannot leave the comma locale set for other tests.
    const std::string printed = FloatToString(0.5f);
    const float parsed = StringToFloat("0.25");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_STREQ(comma, "0,5");
    EXPECT_EQ(printed, "0.500000");
    EXPECT_EQ(parsed, 0.25f);
}

} // namespace
