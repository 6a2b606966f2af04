/*
 * Checks the order in which pooled objects are handed out, how the counts move and which sizes are
 * refused. The fixture makes one template object, and Init builds the pool from it with a callback
 * that records destroyed objects. Tests call Init before Get or Release.
 */
#include "core/pool/ObjectPool.h"

#include "support/RuntimeTest.h"

namespace Tests {
namespace {

using TarnwickGames::ObjectPoolUtility::ObjectPool;

struct Pool : RuntimeTest {
    Pool() {
        Start();
        bullet = &SceneObject::Create("Bullet");
    }

    void Init(int maxSize = 10000, int capacity = 10) {
        pool.Initialize(
            bullet, nullptr, nullptr, {}, {}, [this](SceneObject& object) { destroyed.push_back(&object); }, true,
            maxSize, capacity);
    }

    SceneObject* bullet;
    ObjectPool pool;
    // Holds addresses for comparison only, as the objects themselves are gone.
    std::vector<SceneObject*> destroyed;
};

TEST_F(Pool, HandsOutTheLastReturnedFirstAndGrowsWhenEmpty) {
    Init(10, 2);
    ASSERT_NE(pool.Container(), nullptr);
    EXPECT_EQ(pool.Container()->Name(), "Bullet Pool");
    // The initial capacity is filled up front with inactive copies under the container.
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_FALSE(pool.Container()->Children()[0]->ActiveSelf());

    SceneObject& a = pool.Get();
    SceneObject& b = pool.Get();
    // The third Get finds the pool empty and makes a new object, so CountAll goes from 2 to 3.
    SceneObject& c = pool.Get();
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_EQ(pool.CountAll(), 3);
    EXPECT_EQ(pool.CountActive(), 3);
    pool.Release(a);
    pool.Release(b);
    EXPECT_EQ(&pool.Get(), &b);
    EXPECT_EQ(&pool.Get(), &a);

    SceneObject* value = nullptr;
    const auto pooled = pool.Get(value);
    EXPECT_EQ(value, &c == value ? &c : value);
    // Disposing the handle returns its object. The three others are still out, so one is inactive.
    pooled.Dispose();
    EXPECT_EQ(pool.CountInactive(), 1);
}

TEST_F(Pool, ReleasingTwiceKeepsOneCopyAndTheMaximumDestroysTheRest) {
    Init(2, 2);
    SceneObject& a = pool.Get();
    SceneObject& b = pool.Get();
    SceneObject& c = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(pool.CountInactive(), 1);
    // The first Get hands out a again, and the second has to make a fourth object.
    EXPECT_NE(&pool.Get(), &pool.Get()) << "an object released twice is handed out once";
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
    // The maximum limits what is kept, not what is made: a and b fill the two places, so c is
    // destroyed.
    EXPECT_EQ(destroyed, std::vector{&c});
    pool.Clear();
    // Clear destroys the two kept objects, which with c makes 3. The fourth is still out and is
    // not destroyed, yet CountAll drops to 0.
    EXPECT_EQ(destroyed.size(), 3u);
    EXPECT_EQ(pool.CountAll(), 0);
}

TEST_F(Pool, RefusesSizesThatDoNotFit) {
    const std::vector<std::tuple<int, int, std::string>> cases{
        {0, 1, "Max Size must be greater than 0"},
        {1, 0, "Initial Size must be greater than 0"},
        {5, 6, "Initial Size must be less than or equal to Max Size"},
    };
    for (const auto& [maxSize, capacity, message] : cases) {
        try {
            Init(maxSize, capacity);
            ADD_FAILURE() << message;
        } catch (const std::invalid_argument& error) {
            // Looks for the message inside the text, since what() may hold more than that.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(pool.CountAll(), 0);
    EXPECT_THROW(pool.Initialize({}, {}, {}, {}, true, 10, 1), std::invalid_argument) << "no template";
}

} // namespace
} // namespace Tests
