/*
 * Finds the contact points of two boxes in two stages that share the state held by `Detector`.
 * `Separate` measures the boxes along fifteen axes and either stops at the first that parts them,
 * recording it, or leaves the axis of least overlap, its world normal and its depth. From that
 * axis `Run` picks one point on an edge crossing or a clipped face, and both ways write to the
 * result through `Add`. The clipped face is worked on in two dimensions, lifted back to world
 * space and thinned to four points at most. The working code calls the caller's box 0 "box 1" and
 * the caller's box 1 "box 2".
 */
#include "platform/physics/BoxBoxContacts.h"

#include <cfloat>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {

// The detector's own constants: pi in single precision, how much a face axis is preferred to an
// edge crossing of about the same depth, and how much the cosines are widened for the crossings.
constexpr btScalar kPi = btScalar(3.14159265f);
constexpr btScalar kFaceBias = btScalar(1.05);
constexpr btScalar kCrossingWidening = btScalar(1.0e-5f);

// Column j of a rotation, the way the detector reads it.
btScalar Column(const btMatrix3x3& m, int row, int j) {
    return m[row][j];
}

// Column a of m against column b of n.
btScalar ColumnDot(const btMatrix3x3& m, int a, const btMatrix3x3& n, int b) {
    return m[0][a] * n[0][b] + m[1][a] * n[1][b] + m[2][a] * n[2][b];
}

// Column a of m against the vector v.
btScalar ColumnDot(const btMatrix3x3& m, int a, const btScalar* v) {
    // With a box's rotation as m, this is the component of the world vector v along the box's axis
    // a.
    return m[0][a] * v[0] + m[1][a] * v[1] + m[2][a] * v[2];
}

btScalar Dot(const btScalar* a, const btScalar* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The parameters of the closest points of the lines pa + alpha ua and pb + beta ub.
void LineClosestApproach(const btScalar* pa, const btScalar* ua, const btScalar* pb,
                         const btScalar* ub, btScalar& alpha, btScalar& beta) {
    // Both directions must have unit length, as the formula below leaves out their squared
    // lengths. For pa = (0, 0, 0), ua = (1, 0, 0), pb = (2, 3, 1) and ub = (0, 1, 0), q1 is 2, q2
    // is -3 and d is 1, so alpha is 2 and beta -3: the closest points are (2, 0, 0) and (2, 0, 1).
    const btScalar p[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const btScalar uaub = Dot(ua, ub);
    const btScalar q1 = Dot(ua, p);
    const btScalar q2 = -Dot(ub, p);
    btScalar d = 1 - uaub * uaub;
    // d is the squared sine of the angle between the lines. Below about 0.6 degrees the division
    // would blow up, so both points stay where they were given.
    if (d <= btScalar(0.0001f)) {
        alpha = 0;
        beta = 0;
    } else {
        d = 1.f / d;
        alpha = (q1 + uaub * q2) * d;
        beta = (uaub * q1 + q2) * d;
    }
}

// Clips the quadrilateral `p` (four x, y pairs) to the rectangle of half sizes h; the corners
// of what is left go to `ret` as x, y pairs, their number returned (at most eight).
int ClipQuadToRect(const btScalar h[2], btScalar p[8], btScalar ret[16]) {
    // A quadrilateral wholly inside (a bead's face on a wide board) is every pass's whole
    // result, its corners in their order.
    bool inside = true;
    for (int i = 0; i < 4; ++i) {
        inside = inside && p[i * 2] < h[0] && -p[i * 2] < h[0] && p[i * 2 + 1] < h[1] &&
                 -p[i * 2 + 1] < h[1];
    }
    if (inside) {
        // With every corner strictly inside, each pass below would copy the four corners and find
        // no crossing, so one copy gives the same result.
        std::memcpy(ret, p, 8 * sizeof(btScalar));
        return 4;
    }
    int nq = 4;
    int nr = 0;
    btScalar buffer[16];
    btScalar* q = p;
    btScalar* r = ret;
    // Four passes, one for each side of the rectangle: x > -h[0], x < h[0], y > -h[1], y < h[1].
    // Each reads the polygon the last one left in q and writes to r, and the two arrays then swap,
    // so a pass doesn't overwrite what it still has to read.
    for (int dir = 0; dir <= 1; dir++) {
        for (int sign = -1; sign <= 1; sign += 2) {
            const btScalar side = btScalar(sign);
            btScalar* pq = q;
            btScalar* pr = r;
            nr = 0;
            for (int i = nq; i > 0; i--) {
                // The test is strict: a corner exactly on the side counts as outside and comes
                // back as a crossing point. If both its neighbours are inside, it comes back
                // twice.
                if (side * pq[dir] < h[dir]) {
                    pr[0] = pq[0];
                    pr[1] = pq[1];
                    pr += 2;
                    nr++;
                    // Eight pairs fill the sixteen numbers of either array, so the clipping stops
                    // here, even in mid-pass, before a ninth could be written.
                    if (nr & 8) {
                        q = r;
                        goto done;
                    }
                }
                // The last corner's edge closes the polygon by going back to the first.
                btScalar* nextq = (i > 1) ? pq + 2 : q;
                if ((side * pq[dir] < h[dir]) ^ (side * nextq[dir] < h[dir])) {
                    // Exactly one end is inside, so the two differ along dir and the divisor isn't
                    // zero. From (0, 0) to (4, 2) against x < 3 this gives y = 0 + 2 / 4 x 3 =
                    // 1.5, and x is set to the side itself, free of rounding.
                    pr[1 - dir] = pq[1 - dir] + (nextq[1 - dir] - pq[1 - dir]) /
                                                    (nextq[dir] - pq[dir]) *
                                                    (side * h[dir] - pq[dir]);
                    pr[dir] = side * h[dir];
                    pr += 2;
                    nr++;
                    if (nr & 8) {
                        q = r;
                        goto done;
                    }
                }
                pq += 2;
            }
            q = r;
            r = (q == ret) ? buffer : ret;
            nq = nr;
        }
    }
done:
    // The passes alternate between the arrays, so four full passes end in `buffer` and the corners
    // must be copied out. After an early stop they may already be in `ret`.
    if (q != ret) {
        std::memcpy(ret, q, static_cast<std::size_t>(nr) * 2 * sizeof(btScalar));
    }
    return nr;
}

// Picks m of the n points p (x, y pairs) spread around their centroid, i0 first.
void CullPoints(int n, const btScalar p[], int m, int i0, int iret[]) {
    // Needs n from 1 to 8, the size of the arrays below, and m no larger than n, or i0 is repeated
    // once the points run out.
    btScalar cx;
    btScalar cy;
    if (n == 1) {
        cx = p[0];
        cy = p[1];
    } else if (n == 2) {
        cx = btScalar(0.5) * (p[0] + p[2]);
        cy = btScalar(0.5) * (p[1] + p[3]);
    } else {
        // Centroid of a polygon by its signed area, so the points must be in order around it. For
        // the square (0, 0), (2, 0), (2, 2), (0, 2) the cross products add up to 8, twice its
        // area, and the weighted x sum is 24, so cx = 24 / (3 x 8) = 1.
        btScalar a = 0;
        cx = 0;
        cy = 0;
        for (int i = 0; i < (n - 1); i++) {
            const btScalar q = p[i * 2] * p[i * 2 + 3] - p[i * 2 + 2] * p[i * 2 + 1];
            a += q;
            cx += q * (p[i * 2] + p[i * 2 + 2]);
            cy += q * (p[i * 2 + 1] + p[i * 2 + 3]);
        }
        const btScalar q = p[n * 2 - 2] * p[1] - p[0] * p[n * 2 - 1];
        if (btFabs(a + q) > SIMD_EPSILON) {
            a = 1.f / (btScalar(3.0) * (a + q));
        } else {
            // Points in a line or in one place have no area to divide by. The large factor stands
            // in for the division, and the picking below still yields m indices.
            a = BT_LARGE_FLOAT;
        }
        cx = a * (cx + q * (p[n * 2 - 2] + p[0]));
        cy = a * (cy + q * (p[n * 2 - 1] + p[1]));
    }
    btScalar angles[8];
    for (int i = 0; i < n; i++) {
        angles[i] = btAtan2(p[i * 2 + 1] - cy, p[i * 2] - cx);
    }
    bool avail[8];
    for (int i = 0; i < n; i++) {
        avail[i] = true;
    }
    avail[i0] = false;
    iret[0] = i0;
    for (int j = 1; j < m; j++) {
        // The wanted directions are evenly spaced, starting from point i0's. With m = 4 and i0 at
        // 100 degrees they are 190, 280 and 370, which wrap to -170, -80 and 10 to match the range
        // of btAtan2.
        btScalar a = btScalar(j) * (2 * kPi / btScalar(m)) + angles[i0];
        if (a > kPi) {
            a -= 2 * kPi;
        }
        btScalar maxdiff = btScalar(1e9);
        iret[j] = i0;
        for (int i = 0; i < n; i++) {
            if (avail[i]) {
                btScalar diff = btFabs(angles[i] - a);
                // Goes the short way round: 170 and -170 degrees differ by 340 as numbers but by
                // 20 on the circle.
                if (diff > kPi) {
                    diff = 2 * kPi - diff;
                }
                if (diff < maxdiff) {
                    maxdiff = diff;
                    iret[j] = i;
                }
            }
        }
        // A point taken leaves the pool, so no index is picked twice while points remain.
        avail[iret[j]] = false;
    }
}

// Bullet's box-box detector, its operations in its own order: `code` 1 to 15 is the axis of
// least overlap (faces of box 1, faces of box 2, then the edge crossings).
class Detector {
public:
    // The rotations and the result are held by reference, so the poses and `out` must outlive the
    // detector. Centres and half sizes are copied into plain arrays.
    Detector(const btVector3& half0, const btTransform& pose0, const btVector3& half1,
             const btTransform& pose1, BoxBoxContacts& out)
        : R1_(pose0.getBasis()), R2_(pose1.getBasis()), out_(out) {
        for (int i = 0; i < 3; ++i) {
            p1_[i] = pose0.getOrigin()[i];
            p2_[i] = pose1.getOrigin()[i];
            A_[i] = half0[i];
            B_[i] = half1[i];
        }
    }

    // `Separate` has to come first: both contact routines read the normal and code it sets. When
    // it returns false the result keeps its count of 0.
    void Run() {
        if (!Separate()) {
            return;
        }
        if (code_ > 6) {
            EdgeContact();
        } else {
            FaceContacts();
        }
    }

private:
    // A face axis: false (the boxes are apart) when it parts them.
    bool Face(btScalar expr1, btScalar expr2, int column, bool ofBox1, int cc) {
        // The gap along the axis, negative for an overlap: half sizes of 1 each with centres 1.5
        // apart give 1.5 - 2 = -0.5. A gap of exactly 0 still counts as touching.
        const btScalar s2 = btFabs(expr1) - expr2;
        if (s2 > 0) {
            // Codes start at 1, the numbering of BoxPartingAxis at 0.
            out_.partingAxis = cc - 1;
            return false;
        }
        // The largest gap is the least overlap. On a tie the earlier axis stays.
        if (s2 > s_) {
            s_ = s2;
            normalColumn_ = column;
            normalOfBox1_ = ofBox1;
            // The axis points away from box 2 when the centre offset along it is negative.
            // Flipping it later makes the normal point from box 1 to box 2.
            invert_ = expr1 < 0;
            code_ = cc;
        }
        return true;
    }

    // An edge crossing, (n1, n2, n3) its direction in box 1's frame.
    bool Edge(btScalar expr1, btScalar expr2, btScalar n1, btScalar n2, btScalar n3, int cc) {
        btScalar s2 = btFabs(expr1) - expr2;
        if (s2 > SIMD_EPSILON) {
            out_.partingAxis = cc - 1;
            return false;
        }
        // The direction is a cross product of two unit edges, so its length is the sine of their
        // angle and both expressions are scaled by it. Dividing by l turns the gap into a true
        // distance, comparable with the face axes. Parallel edges give no direction, so the
        // crossing is passed over without parting the boxes.
        const btScalar l = btSqrt(n1 * n1 + n2 * n2 + n3 * n3);
        if (l > SIMD_EPSILON) {
            s2 /= l;
            // With s_ = -0.1, a crossing at -0.097 becomes -0.10185 and loses, while one at -0.09
            // becomes -0.0945 and wins. The unbiased gap is stored, so a later crossing must beat
            // an earlier one by the same margin.
            if (s2 * kFaceBias > s_) {
                s_ = s2;
                normalColumn_ = -1;
                normalC_[0] = n1 / l;
                normalC_[1] = n2 / l;
                normalC_[2] = n3 / l;
                invert_ = expr1 < 0;
                code_ = cc;
            }
        }
        return true;
    }

    // The fifteen axes: false when one parts the boxes, otherwise the normal and depth are set.
    bool Separate() {
        const btScalar p[3] = {p2_[0] - p1_[0], p2_[1] - p1_[1], p2_[2] - p1_[2]};
        // The centre offset in box 1's frame. Below, Rij is the cosine between box 1's axis i and
        // box 2's axis j, and Qij its absolute value, which gives a box's reach along the other's
        // axis.
        const btScalar pp[3] = {ColumnDot(R1_, 0, p), ColumnDot(R1_, 1, p), ColumnDot(R1_, 2, p)};
        const btScalar* A = A_;
        const btScalar* B = B_;
        const btScalar R11 = ColumnDot(R1_, 0, R2_, 0);
        const btScalar R12 = ColumnDot(R1_, 0, R2_, 1);
        const btScalar R13 = ColumnDot(R1_, 0, R2_, 2);
        const btScalar R21 = ColumnDot(R1_, 1, R2_, 0);
        const btScalar R22 = ColumnDot(R1_, 1, R2_, 1);
        const btScalar R23 = ColumnDot(R1_, 1, R2_, 2);
        const btScalar R31 = ColumnDot(R1_, 2, R2_, 0);
        const btScalar R32 = ColumnDot(R1_, 2, R2_, 1);
        const btScalar R33 = ColumnDot(R1_, 2, R2_, 2);
        btScalar Q11 = btFabs(R11);
        btScalar Q12 = btFabs(R12);
        btScalar Q13 = btFabs(R13);
        btScalar Q21 = btFabs(R21);
        btScalar Q22 = btFabs(R22);
        btScalar Q23 = btFabs(R23);
        btScalar Q31 = btFabs(R31);
        btScalar Q32 = btFabs(R32);
        btScalar Q33 = btFabs(R33);

        // Lower than any ordinary gap, so the first face axis is taken whatever its depth. The
        // chain of tests then stops at the first axis that parts the boxes.
        s_ = -FLT_MAX;
        if (!Face(pp[0], (A[0] + B[0] * Q11 + B[1] * Q12 + B[2] * Q13), 0, false, 1) ||
            !Face(pp[1], (A[1] + B[0] * Q21 + B[1] * Q22 + B[2] * Q23), 1, false, 2) ||
            !Face(pp[2], (A[2] + B[0] * Q31 + B[1] * Q32 + B[2] * Q33), 2, false, 3) ||
            !Face(ColumnDot(R2_, 0, p), (A[0] * Q11 + A[1] * Q21 + A[2] * Q31 + B[0]), 0, true,
                  4) ||
            !Face(ColumnDot(R2_, 1, p), (A[0] * Q12 + A[1] * Q22 + A[2] * Q32 + B[1]), 1, true,
                  5) ||
            !Face(ColumnDot(R2_, 2, p), (A[0] * Q13 + A[1] * Q23 + A[2] * Q33 + B[2]), 2, true,
                  6)) {
            return false;
        }

        // This must wait until the face tests are done, as they use the exact cosines. For nearly
        // parallel edges both sides of a crossing test shrink towards zero, and the extra reach
        // keeps rounding from passing for a gap.
        Q11 += kCrossingWidening;
        Q12 += kCrossingWidening;
        Q13 += kCrossingWidening;
        Q21 += kCrossingWidening;
        Q22 += kCrossingWidening;
        Q23 += kCrossingWidening;
        Q31 += kCrossingWidening;
        Q32 += kCrossingWidening;
        Q33 += kCrossingWidening;

        // Code 7 + 3i + j crosses box 1's axis i with box 2's axis j. The half sizes along those
        // two axes are absent from the reach, because the crossing is at right angles to both.
        if (!Edge(pp[2] * R21 - pp[1] * R31, (A[1] * Q31 + A[2] * Q21 + B[1] * Q13 + B[2] * Q12), 0,
                  -R31, R21, 7) ||
            !Edge(pp[2] * R22 - pp[1] * R32, (A[1] * Q32 + A[2] * Q22 + B[0] * Q13 + B[2] * Q11), 0,
                  -R32, R22, 8) ||
            !Edge(pp[2] * R23 - pp[1] * R33, (A[1] * Q33 + A[2] * Q23 + B[0] * Q12 + B[1] * Q11), 0,
                  -R33, R23, 9) ||
            !Edge(pp[0] * R31 - pp[2] * R11, (A[0] * Q31 + A[2] * Q11 + B[1] * Q23 + B[2] * Q22),
                  R31, 0, -R11, 10) ||
            !Edge(pp[0] * R32 - pp[2] * R12, (A[0] * Q32 + A[2] * Q12 + B[0] * Q23 + B[2] * Q21),
                  R32, 0, -R12, 11) ||
            !Edge(pp[0] * R33 - pp[2] * R13, (A[0] * Q33 + A[2] * Q13 + B[0] * Q22 + B[1] * Q21),
                  R33, 0, -R13, 12) ||
            !Edge(pp[1] * R11 - pp[0] * R21, (A[0] * Q21 + A[1] * Q11 + B[1] * Q33 + B[2] * Q32),
                  -R21, R11, 0, 13) ||
            !Edge(pp[1] * R12 - pp[0] * R22, (A[0] * Q22 + A[1] * Q12 + B[0] * Q33 + B[2] * Q31),
                  -R22, R12, 0, 14) ||
            !Edge(pp[1] * R13 - pp[0] * R23, (A[0] * Q23 + A[1] * Q13 + B[0] * Q32 + B[1] * Q31),
                  -R23, R13, 0, 15)) {
            return false;
        }
        // No axis was taken, as happens when NaN input makes every comparison fail. The result
        // then has no points, though partingAxis is still -1.
        if (code_ == 0) {
            return false;
        }
        if (normalColumn_ >= 0) {
            const btMatrix3x3& R = normalOfBox1_ ? R2_ : R1_;
            for (int i = 0; i < 3; ++i) {
                normal_[i] = Column(R, i, normalColumn_);
            }
        } else {
            for (int i = 0; i < 3; ++i) {
                // A crossing's direction was kept in box 1's frame, so it is turned into world
                // space here.
                normal_[i] =
                    R1_[i][0] * normalC_[0] + R1_[i][1] * normalC_[1] + R1_[i][2] * normalC_[2];
            }
        }
        if (invert_) {
            for (btScalar& n : normal_) {
                n = -n;
            }
        }
        depth_ = -s_;
        // normal_ points from box 1 to box 2, the result's normal the other way.
        out_.normalOnB.setValue(-normal_[0], -normal_[1], -normal_[2]);
        return true;
    }

    void Add(const btScalar* point, btScalar depth) {
        // There is no bounds check: the callers keep to kMostPoints, an edge contact adding one
        // point and a face contact four at most. `depth` is the signed distance, negative for an
        // overlap.
        const int k = out_.count++;
        out_.pointsOnB[k].setValue(point[0], point[1], point[2]);
        out_.depths[k] = depth;
    }

    // An edge of box 1 crossing an edge of box 2: one point, on box 2's edge.
    void EdgeContact() {
        // Starts at the centre and goes half a size along each axis, to the side facing box 2,
        // which ends at a corner on the touching edge. Which end of that edge it is doesn't
        // matter, as the closest approach slides along it. Box 2's signs are reversed because the
        // normal points away from box 1.
        btScalar pa[3] = {p1_[0], p1_[1], p1_[2]};
        for (int j = 0; j < 3; j++) {
            const btScalar sign =
                (Dot3Column(normal_, R1_, j) > 0) ? btScalar(1.0) : btScalar(-1.0);
            for (int i = 0; i < 3; i++) {
                pa[i] += sign * A_[j] * R1_[i][j];
            }
        }
        btScalar pb[3] = {p2_[0], p2_[1], p2_[2]};
        for (int j = 0; j < 3; j++) {
            const btScalar sign =
                (Dot3Column(normal_, R2_, j) > 0) ? btScalar(-1.0) : btScalar(1.0);
            for (int i = 0; i < 3; i++) {
                pb[i] += sign * B_[j] * R2_[i][j];
            }
        }
        btScalar ua[3];
        btScalar ub[3];
        for (int i = 0; i < 3; i++) {
            // Undoes the numbering of the crossings: code 12 gives 5 / 3 = 1 and 5 % 3 = 2, box
            // 1's axis 1 and box 2's axis 2.
            ua[i] = R1_[i][(code_ - 7) / 3];
            ub[i] = R2_[i][(code_ - 7) % 3];
        }
        btScalar alpha;
        btScalar beta;
        LineClosestApproach(pa, ua, pb, ub, alpha, beta);
        for (int i = 0; i < 3; i++) {
            pb[i] += ub[i] * beta;
        }
        Add(pb, -depth_);
    }

    static btScalar Dot3Column(const btScalar* v, const btMatrix3x3& m, int j) {
        return v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j];
    }

    // A face of one box against the other: the other's nearest face clipped to it.
    void FaceContacts() {
        // From here on, a is the box whose face gave the axis (the reference) and b the other one.
        // normal2 points from a to b in either case.
        const bool face1 = code_ <= 3;
        const btMatrix3x3& Ra = face1 ? R1_ : R2_;
        const btMatrix3x3& Rb = face1 ? R2_ : R1_;
        const btScalar* pa = face1 ? p1_ : p2_;
        const btScalar* pb = face1 ? p2_ : p1_;
        const btScalar* Sa = face1 ? A_ : B_;
        const btScalar* Sb = face1 ? B_ : A_;

        btScalar normal2[3];
        for (int i = 0; i < 3; ++i) {
            normal2[i] = face1 ? normal_[i] : -normal_[i];
        }
        const btScalar nr[3] = {ColumnDot(Rb, 0, normal2), ColumnDot(Rb, 1, normal2),
                                ColumnDot(Rb, 2, normal2)};
        const btScalar anr[3] = {btFabs(nr[0]), btFabs(nr[1]), btFabs(nr[2])};

        // lanr is the axis of b most nearly along the normal, so its face is the one to clip; a1
        // and a2 span that face. For nr = (0.1, -0.9, 0.4), lanr is 1, a1 is 0 and a2 is 2.
        int lanr;
        int a1;
        int a2;
        if (anr[1] > anr[0]) {
            if (anr[1] > anr[2]) {
                a1 = 0;
                lanr = 1;
                a2 = 2;
            } else {
                a1 = 0;
                a2 = 1;
                lanr = 2;
            }
        } else {
            if (anr[0] > anr[2]) {
                lanr = 0;
                a1 = 1;
                a2 = 2;
            } else {
                a1 = 0;
                a2 = 1;
                lanr = 2;
            }
        }

        btScalar center[3];
        // Of the two faces across lanr, takes the one turned towards a. The centre is relative to
        // a's centre, as are the points built from it.
        if (nr[lanr] < 0) {
            for (int i = 0; i < 3; i++) {
                center[i] = pb[i] - pa[i] + Sb[lanr] * Rb[i][lanr];
            }
        } else {
            for (int i = 0; i < 3; i++) {
                center[i] = pb[i] - pa[i] - Sb[lanr] * Rb[i][lanr];
            }
        }

        // codeN is the reference face's axis, code1 and code2 the other two: code 5 gives 1, 0 and
        // 2.
        const int codeN = face1 ? code_ - 1 : code_ - 4;
        const int code1 = codeN == 0 ? 1 : 0;
        const int code2 = codeN == 2 ? 1 : 2;

        const btScalar c1 = Dot3Column(center, Ra, code1);
        const btScalar c2 = Dot3Column(center, Ra, code2);
        // These four cosines take offsets along b's a1 and a2 to offsets along the reference
        // face's own two axes.
        btScalar m11 = ColumnDot(Ra, code1, Rb, a1);
        btScalar m12 = ColumnDot(Ra, code1, Rb, a2);
        btScalar m21 = ColumnDot(Ra, code2, Rb, a1);
        btScalar m22 = ColumnDot(Ra, code2, Rb, a2);
        btScalar quad[8];
        {
            const btScalar k1 = m11 * Sb[a1];
            const btScalar k2 = m21 * Sb[a1];
            const btScalar k3 = m12 * Sb[a2];
            const btScalar k4 = m22 * Sb[a2];
            // The corners go around the face, as the clipping treats each pair of neighbours as an
            // edge.
            quad[0] = c1 - k1 - k3;
            quad[1] = c2 - k2 - k4;
            quad[2] = c1 - k1 + k3;
            quad[3] = c2 - k2 + k4;
            quad[4] = c1 + k1 + k3;
            quad[5] = c2 + k2 + k4;
            quad[6] = c1 + k1 - k3;
            quad[7] = c2 + k2 - k4;
        }
        const btScalar rect[2] = {Sa[code1], Sa[code2]};
        btScalar ret[16];
        const int n = ClipQuadToRect(rect, quad, ret);
        if (n < 1) {
            return;
        }

        btScalar point[3 * 8];
        btScalar dep[8];
        // Inverts the 2 x 2 map to get from clipped corners back to offsets on b's face. The
        // determinant has the size of nr[lanr], the largest component of a unit vector, so it is
        // at least about 0.577 and can't vanish for true rotations.
        const btScalar det1 = 1.f / (m11 * m22 - m12 * m21);
        m11 *= det1;
        m12 *= det1;
        m21 *= det1;
        m22 *= det1;
        int cnum = 0;
        for (int j = 0; j < n; j++) {
            const btScalar k1 = m22 * (ret[j * 2] - c1) - m12 * (ret[j * 2 + 1] - c2);
            const btScalar k2 = -m21 * (ret[j * 2] - c1) + m11 * (ret[j * 2 + 1] - c2);
            for (int i = 0; i < 3; i++) {
                point[cnum * 3 + i] = center[i] + k1 * Rb[i][a1] + k2 * Rb[i][a2];
            }
            // Depth below the reference face: with a half size of 1, a point at height 0.9 has
            // depth 0.1 and stays, while one at 1.2 has -0.2 and is dropped.
            dep[cnum] = Sa[codeN] - Dot(normal2, point + cnum * 3);
            if (dep[cnum] >= 0) {
                // Moves the flat coordinates down along with the point, so that an index from
                // CullPoints fits `ret`, `point` and `dep` alike. cnum doesn't pass j, so no
                // unread pair is overwritten.
                ret[cnum * 2] = ret[j * 2];
                ret[cnum * 2 + 1] = ret[j * 2 + 1];
                cnum++;
            }
        }
        if (cnum < 1) {
            return;
        }
        constexpr int kWanted = BoxBoxContacts::kMostPoints;
        if (cnum <= kWanted) {
            for (int j = 0; j < cnum; j++) {
                AddFacePoint(point + j * 3, pa, dep[j], face1);
            }
            return;
        }
        // The deepest point is the first one picked, so thinning can't lose it; the other three
        // are chosen for their spread.
        int i1 = 0;
        btScalar maxdepth = dep[0];
        for (int i = 1; i < cnum; i++) {
            if (dep[i] > maxdepth) {
                maxdepth = dep[i];
                i1 = i;
            }
        }
        int iret[8];
        CullPoints(cnum, ret, kWanted, i1, iret);
        for (int j = 0; j < kWanted; j++) {
            AddFacePoint(point + iret[j] * 3, pa, dep[iret[j]], face1);
        }
    }

    // A clipped point in the reference face's frame, moved onto box 2 when box 2's face is the
    // reference.
    void AddFacePoint(const btScalar* point, const btScalar* pa, btScalar dep, bool face1) {
        btScalar world[3];
        for (int i = 0; i < 3; i++) {
            world[i] = point[i] + pa[i];
            if (!face1) {
                // Here the clipped point lies on box 1, dep deep inside box 2's face. Going back
                // against the normal by dep puts it on that face, as the result reports points on
                // box 2.
                world[i] = world[i] - normal_[i] * dep;
            }
        }
        Add(world, -dep);
    }

    const btMatrix3x3& R1_;
    const btMatrix3x3& R2_;
    BoxBoxContacts& out_;
    btScalar p1_[3];
    btScalar p2_[3];
    btScalar A_[3];
    btScalar B_[3];
    // The largest gap so far, negative for an overlap.
    btScalar s_ = 0;
    btScalar depth_ = 0;
    int code_ = 0;
    // Column of the rotation that gives the normal, or -1 when it comes from an edge crossing and
    // is in normalC_.
    int normalColumn_ = -1;
    // True when the column is one of R2_, for codes 4 to 6; false selects R1_.
    bool normalOfBox1_ = false;
    bool invert_ = false;
    btScalar normalC_[3] = {0, 0, 0};
    btScalar normal_[3] = {0, 0, 0};
};

}  // namespace

BoxBoxContacts BoxBoxContacts::Find(const btVector3& half0, const btTransform& pose0,
                                    const btVector3& half1, const btTransform& pose1) {
    // A parted pair leaves the normal at zero. Entries of pointsOnB from `count` on are unset, as
    // btVector3's default constructor doesn't initialise them.
    BoxBoxContacts out;
    Detector(half0, pose0, half1, pose1, out).Run();
    return out;
}

}  // namespace engine
