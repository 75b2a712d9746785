// The command pipe between the Linux web view and its WebKit helper process:
// each command is a length and that many bytes of JSON. Both ends use the
// framework's own reader and writer, taken from its source as the web view
// does, over a real pipe.

#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <chrono>
#include <future>
#include <memory>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace juce
{
#include <juce_gui_extra/native/juce_WebBrowserCommandReceiver_linux.h>
}

namespace
{
struct Received
{
    juce::String command;
    juce::var params;
};

struct Recorder final : juce::CommandReceiver::Responder
{
    void handleCommand (const juce::String& cmd, const juce::var& params) override { received.push_back ({ cmd, params }); }
    void receiverHadError() override { ++errors; }

    std::vector<Received> received;
    int errors = 0;
};

struct Pipe
{
    Pipe() { EXPECT_EQ (pipe (fds), 0); }
    ~Pipe()
    {
        closeWriteEnd();
        close (fds[0]);
    }

    void closeWriteEnd()
    {
        if (fds[1] >= 0)
            close (std::exchange (fds[1], -1));
    }

    int readEnd() const { return fds[0]; }
    int writeEnd() const { return fds[1]; }

    int fds[2] { -1, -1 };
};

juce::String utf8 (const char* bytes) { return juce::String::fromUTF8 (bytes); }

/** ASCII, then two-, three- and four-byte UTF-8 characters. */
const std::vector<juce::String>& texts()
{
    static const std::vector<juce::String> list {
        "plain ASCII",
        utf8 ("Gr\xc3\xbc\xc3\x9f"
              "e"), // two-byte
        utf8 ("\xe2\x99\xaf \xe2\x80\x93"), // three-byte
        utf8 ("\xf0\x9f\x8e\xb8"), // four-byte
        utf8 ("{\"note\":\"Gr\xc3\xbc\xc3\x9f"
              "e \xe2\x99\xaf \xe2\x80\x93 \xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xb8\"}"),
        "ASCII again",
    };

    return list;
}
} // namespace

TEST (WebViewCommandPipe, TheLengthPrefixCountsTheBytesOfTheUtf8TextThatFollows)
{
    for (const auto& text : texts())
    {
        Pipe pipe;
        juce::CommandReceiver::sendCommand (pipe.writeEnd(), "evaluateJavascript", text);
        pipe.closeWriteEnd();

        size_t length = 0;
        ASSERT_EQ (read (pipe.readEnd(), &length, sizeof (length)), (ssize_t) sizeof (length));

        std::string body (length + 1, '\0');
        const auto actual = read (pipe.readEnd(), body.data(), body.size());
        ASSERT_EQ (actual, (ssize_t) length) << "the prefix does not match the bytes sent for " << text;
        body.resize ((size_t) actual);

        const auto command = juce::JSON::fromString (juce::String::fromUTF8 (body.data(), (int) body.size()));
        EXPECT_EQ (command["params"].toString(), text);
    }
}

TEST (WebViewCommandPipe, CommandsWithTextBeyondAsciiArriveIntactAndInOrder)
{
    Pipe pipe;

    for (const auto& text : texts())
        juce::CommandReceiver::sendCommand (pipe.writeEnd(), "invokeCallback", text);

    Recorder recorder;
    juce::CommandReceiver receiver (&recorder, pipe.readEnd());
    receiver.tryNextRead();

    ASSERT_EQ (recorder.received.size(), texts().size());

    for (size_t i = 0; i < texts().size(); ++i)
    {
        EXPECT_EQ (recorder.received[i].command, "invokeCallback");
        EXPECT_EQ (recorder.received[i].params.toString(), texts()[i]) << "command " << i;
    }
}

TEST (WebViewCommandPipe, EndOfFileIsReportedOnceInsteadOfReadForEver)
{
    // When the other process dies, its end of the pipe closes. The reader must
    // say so (the helper then exits, the web view stops listening) rather than
    // read nothing, at once, for ever.
    struct Reader
    {
        Pipe pipe;
        Recorder recorder;
        std::promise<void> finished;
    };

    auto reader = std::make_shared<Reader>();
    juce::CommandReceiver::sendCommand (reader->pipe.writeEnd(), "quit", {});
    reader->pipe.closeWriteEnd();

    auto done = reader->finished.get_future();
    std::thread ([reader] {
        juce::CommandReceiver receiver (&reader->recorder, reader->pipe.readEnd());
        receiver.tryNextRead();
        reader->finished.set_value();
    }).detach();

    ASSERT_EQ (done.wait_for (std::chrono::seconds (5)), std::future_status::ready)
        << "the reader never returned from a pipe whose writer has gone";

    ASSERT_EQ (reader->recorder.received.size(), 1u);
    EXPECT_EQ (reader->recorder.received[0].command, "quit");
    EXPECT_EQ (reader->recorder.errors, 1);
}
