/*
 * Pins down how a model keeps values by key and when it tells its subscribers. The tests subscribe
 * listeners to a CounterModel, whose Value starts at 0, then change values and check what was
 * heard: a call made on binding is noted with "init " in front, a later change with the value
 * alone. The order of Subscribe, Set and Bind matters, because nothing is delivered while the
 * model is unbound.
 */
#include "Screens.h"

#include <gmock/gmock.h>

namespace Tests {
namespace {

using testing::ElementsAre;

/// Notes every call of its callback.
struct Listener : Receiver {
    void OnChanged(bool init, const Boxed& value) { heard.push_back((init ? "init " : "") + value.ToString()); }
    BaseModel::Callback Callback() { return {this, &Listener::OnChanged}; }

    Strings heard;
};

struct Model : RuntimeTest {
    // The model comes from a member initializer, so it is created before this body starts the run.
    Model() { Start(); }

    std::shared_ptr<CounterModel> model = BaseModel::Create<CounterModel>();
    Listener listener;
};

TEST_F(Model, CallbacksAreStoredWhileUnboundAndAllGoLiveWithTheCurrentValueOnBind) {
    model->Subscribe("Value", listener.Callback());
    model->Set("Value", 1);
    EXPECT_TRUE(listener.heard.empty()) << "an unbound model calls nobody";

    model->Bind();
    // Binding a bound model must not repeat the initial call.
    model->Bind();
    model->Set("Value", 2);
    model->Set("Value", 2);
    EXPECT_THAT(listener.heard, ElementsAre("init 1", "2"));

    Listener late;
    model->Subscribe("Value", late.Callback());
    EXPECT_THAT(late.heard, ElementsAre("init 2")) << "a bound model calls a new callback at once";

    model->Unbind();
    model->Set("Value", 3);
    model->Set("Value", 4);
    EXPECT_EQ(listener.heard.size(), 2u);
    // Rebinding delivers the present value only: 3 was overwritten by 4 while unbound, so it is
    // never heard.
    model->Bind();
    EXPECT_THAT(listener.heard, ElementsAre("init 1", "2", "init 4"));
}

TEST_F(Model, ACallbackSubscribedTwiceIsStoredTwiceAndOneUnsubscribeRemovesOne) {
    model->Subscribe("Value", listener.Callback());
    model->Subscribe("Value", listener.Callback());
    model->Bind();
    EXPECT_EQ(listener.heard.size(), 2u);
    // Callback() builds a new object each time, so the match must rest on receiver and method, not
    // on the object passed to Subscribe.
    model->Unsubscribe("Value", listener.Callback());
    model->Set("Value", 5);
    EXPECT_THAT(listener.heard, ElementsAre("init 0", "init 0", "5"));
    model->Unsubscribe("Value", listener.Callback());
    model->Set("Value", 6);
    EXPECT_EQ(listener.heard.size(), 3u);
}

TEST_F(Model, ValuesCompareByValueAndReadBackAsTheirOwnTypeOnly) {
    enum class Side { Left, Right };
    model->Set("Side", Side::Left);
    model->Set("Pair", std::tuple{1, std::string("a")});
    model->Subscribe("Side", listener.Callback());
    model->Subscribe("Pair", listener.Callback());
    model->Bind();
    // Bind made two calls, one for each subscribed key, so a count still at 2 shows that these
    // sets were silent. Nobody listens to Title.
    model->Set("Side", Side::Left);
    model->Set("Pair", std::tuple{1, std::string("a")});
    model->Set("Title", std::string("LEVEL"));
    EXPECT_EQ(listener.heard.size(), 2u) << "equal values notify nobody";
    model->Set("Side", Side::Right);
    EXPECT_EQ(listener.heard.size(), 3u);

    EXPECT_EQ(model->Get<Side>("Side"), Side::Right);
    EXPECT_EQ(model->Get<std::string>("Title"), "LEVEL") << "a literal is held as text";
    EXPECT_EQ(model->Get("Value"), Boxed(0));
    EXPECT_NE(Boxed(0), Boxed(0L)) << "a value of another type is another value";
    EXPECT_THROW(model->Get<long>("Value"), InvalidCastError);
    EXPECT_THROW(model->Get("Missing"), std::out_of_range);
}

TEST_F(Model, MissingKeysAndEmptyCallbacksAreLoggedAndChangeNothing) {
    model->Subscribe("Vaule", listener.Callback());
    model->Unsubscribe("Vaule", listener.Callback());
    model->Subscribe("Value", nullptr);
    // The failed Subscribe left nothing behind, so the key that this creates has no listener when
    // Bind runs.
    model->Set("Vaule", 1);
    model->Bind();
    EXPECT_THAT(log->Errors(), ElementsAre("Cannot subscribe, Vaule does not exist.",
                                           "Cannot unsubscribe, Vaule does not exist.", "Callback cannot be null."));
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(model->Get<int>("Vaule"), 1) << "a set of a new key adds it silently";
}

TEST_F(Model, ACallbackWhoseReceiverIsGoneIsNeverCalled) {
    {
        Listener gone;
        // This receiver dies with the block while its callback is still subscribed ahead of the
        // live one. Bind has to pass over it and still reach the second listener.
        model->Subscribe("Value", gone.Callback());
    }
    model->Subscribe("Value", listener.Callback());
    model->Bind();
    model->Set("Value", 1);
    EXPECT_THAT(listener.heard, ElementsAre("init 0", "1"));
}

} // namespace
} // namespace Tests
