/*
 * Sends real requests to a small web server that runs on its own thread within the test. The
 * fixture binds the server to a free port before the thread starts, and stops it before joining.
 * Fetch turns the client's callback into a blocking call through a promise, while the last test
 * uses the client directly to have several requests open at once. The routes cover a plain answer,
 * a redirect and long bodies with and without a declared length.
 */
#include "host/CurlHttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <thread>

namespace Tests {
namespace {

/// A web server on loopback that answers /hello with the header it was sent, and nothing else.
struct CurlHttpClient : testing::Test {
    CurlHttpClient() {
        server.Get("/hello", [](const httplib::Request& request, httplib::Response& response) {
            // A missing header reads as an empty text, so a request without X-Name is answered
            // with \"hello \" and its trailing space.
            response.set_content("hello " + request.get_header_value("X-Name"), "text/plain");
        });
        server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/hello"); });
        // 3000 bytes, once with their length declared and once in chunks of 1000 with none.
        server.Get("/long", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(3000, 'x'), "text/plain");
        });
        server.Get("/chunked", [](const httplib::Request&, httplib::Response& response) {
            // The counter belongs to one response, as the lambda is created anew for each request.
            // Calls one to three write 1000 bytes each, and the fourth ends the body.
            response.set_chunked_content_provider("text/plain", [sent = 0](size_t, httplib::DataSink& sink) mutable {
                if (sent++ < 3) {
                    const std::string chunk(1000, 'x');
                    sink.write(chunk.data(), chunk.size());
                } else {
                    sink.done();
                }
                // Returning false would break off the connection instead of asking for the next
                // chunk.
                return true;
            });
        });
        server.set_keep_alive_max_count(1); // so that stopping does not wait for idle connections
        // The system picks a free port, so tests running side by side do not collide. Binding
        // happens before the thread starts, so the port is known before the first Url is built.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~CurlHttpClient() override {
        // The thread sits in listen_after_bind until the server is stopped, so joining first would
        // wait for ever.
        server.stop();
        thread.join();
    }

    Engine::WebResponse Fetch(Engine::WebRequest request) {
        std::promise<Engine::WebResponse> answer;
        // The callback holds a reference to the local promise, so this method must not return
        // before it has been called. The get below ensures that: after a timeout the failure is
        // recorded, but get still waits for the answer.
        client.Send(request, [&answer](Engine::WebResponse response) { answer.set_value(std::move(response)); });
        auto future = answer.get_future();
        EXPECT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        return future.get();
    }

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    Host::CurlHttpClient client;
};

TEST_F(CurlHttpClient, FetchesWithHeadersAndFollowsRedirects) {
    const auto hello = Fetch({.url = Url("/hello"), .headers = {{"X-Name", "Ada"}}});
    EXPECT_TRUE(hello.Succeeded()) << hello.error;
    EXPECT_EQ(hello.status, 200);
    EXPECT_EQ(hello.body, "hello Ada");

    const auto moved = Fetch({.url = Url("/moved")});
    EXPECT_EQ(moved.status, 200);
    // The redirect was followed to /hello, and as no X-Name was sent the greeting has no name.
    EXPECT_EQ(moved.body, "hello ");
}

TEST_F(CurlHttpClient, ReportsStatusesRefusalsAndUnreachableHosts) {
    const auto missing = Fetch({.url = Url("/nothing")});
    // Succeeded tells whether an answer arrived, not whether the status is a good one: a 404 is an
    // answer.
    EXPECT_TRUE(missing.Succeeded());
    EXPECT_EQ(missing.status, 404);

    // Only web addresses are fetched; a file address fails, and nothing of the file reaches the
    // body.
    const auto file = Fetch({.url = "file:///etc/hostname"});
    EXPECT_FALSE(file.Succeeded());
    EXPECT_EQ(file.body, "");

    // Nothing is expected to listen on port 1, so no answer comes and the status stays 0.
    const auto closed = Fetch({.url = "http://127.0.0.1:1/"});
    EXPECT_FALSE(closed.Succeeded());
    EXPECT_EQ(closed.status, 0);
}

TEST_F(CurlHttpClient, AnAnswerLongerThanTheRequestTakesFailsWithoutItsBody) {
    struct Case {
        std::string_view path;
        std::size_t maxBytes;
        bool taken;
    };
    // The limit is inclusive: 3000 bytes pass a limit of 3000 and fail one of 2999. Without a
    // declared length the excess shows only while the body arrives, with a limit of 1500 at the
    // second chunk, when 2000 bytes are in.
    for (const Case& test : {Case{"/long", 3000, true}, Case{"/long", 2999, false}, Case{"/chunked", 3000, true},
                             Case{"/chunked", 2999, false}, Case{"/chunked", 1500, false}}) {
        SCOPED_TRACE(std::string(test.path) + " within " + std::to_string(test.maxBytes));
        const auto answer = Fetch({.url = Url(test.path), .maxBytes = test.maxBytes});
        EXPECT_EQ(answer.Succeeded(), test.taken) << answer.error;
        // A refused answer has an empty body even if some chunks had already been received.
        EXPECT_EQ(answer.body.size(), test.taken ? 3000U : 0U);
        if (!test.taken) {
            EXPECT_EQ(answer.error, "The answer is longer than " + std::to_string(test.maxBytes) + " bytes");
        }
    }
}

TEST_F(CurlHttpClient, ManyRequestsAreAnsweredTogether) {
    constexpr int Count = 20;
    // The vector gets its full size at once, because the callbacks keep references to its elements
    // and growing it later would move them.
    std::vector<std::promise<Engine::WebResponse>> answers(Count);
    for (auto& answer : answers) {
        client.Send({.url = Url("/hello"), .headers = {{"X-Name", "all"}}},
                    [&answer](Engine::WebResponse response) { answer.set_value(std::move(response)); });
    }
    // All requests are sent before the first wait. The answers may come in any order, as each has
    // its own promise.
    for (auto& answer : answers) {
        auto future = answer.get_future();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_EQ(future.get().body, "hello all");
    }
}

} // namespace
} // namespace Tests
