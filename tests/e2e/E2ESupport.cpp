/*
 * Runs and watches a plug-in for end-to-end tests. AudioDriver calls processBlock on its own
 * thread at real-time pace: it feeds in MIDI queued by send and records every MIDI event the block
 * leaves, stamped with its sample time, so the queries can look for preview bursts and note-offs.
 * One lock guards both the input queue and the output record across the audio and test threads.
 * EditorWindow shows an editor without owning it, and closeEditor removes the window before the
 * editor. pumpUntil and pumpFor keep the message loop running while a test waits, and the x11,
 * proc and JSON helpers inspect the screen, the process and the saved state.
 */
#include "E2ESupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace e2e
{

//==============================================================================
AudioDriver::AudioDriver (juce::AudioProcessor& processorToDrive)
    : processor (processorToDrive)
{
}

// Stopping here joins the thread before the buffers, the lock and the processor reference it uses
// go away; if the driver was never started, stop does nothing.
AudioDriver::~AudioDriver()
{
    stop();
}

void AudioDriver::start()
{
    // The exchange lets only the first call start a thread; assigning a new thread to a joinable
    // std::thread would terminate the program.
    if (running.exchange (true))
        return;

    thread = std::thread ([this] { run(); });
}

void AudioDriver::stop()
{
    // Only the call that turns running from true to false joins, so a double stop or a stop
    // without a start is harmless.
    if (! running.exchange (false))
        return;

    thread.join();
}

void AudioDriver::send (const std::vector<juce::MidiMessage>& messages)
{
    // The test thread appends here while run drains the queue on the audio thread; the lock keeps
    // the two apart.
    const std::scoped_lock guard (lock);
    pendingInput.insert (pendingInput.end(), messages.begin(), messages.end());
}

void AudioDriver::run()
{
    using Clock = std::chrono::steady_clock;
    // This is the length of one block in real time: were blockSize 512 and sampleRate 48000, it
    // would be about 10.7 ms.
    const auto blockDuration = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));

    // processBlock works in place on one buffer, so it needs room for the larger of the input and
    // output counts, and never fewer than two channels.
    const auto channels = juce::jmax (2, processor.getTotalNumOutputChannels(), processor.getTotalNumInputChannels());
    juce::AudioBuffer<float> audio (channels, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    auto nextBlock = Clock::now();

    while (running.load())
    {
        midi.clear();

        {
            const std::scoped_lock guard (lock);

            // Every message queued since the last block goes in at sample position 0, so timing
            // within a block is not reproduced.
            for (auto& m : pendingInput)
                midi.addEvent (m, 0);

            pendingInput.clear();
        }

        // Something audible in the buffer must come from the plug-in, which is silent.
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (audio.getWritePointer (c), 0.25f, blockSize);

        processor.processBlock (audio, midi);

        if (audio.getMagnitude (0, blockSize) > 0.0f)
            heardSound = true;

        // Each recorded event's time is the block start plus its position in the block: position
        // 100 in the block that starts at 4096 is stored as 4196.
        const auto blockStart = sampleTime.load();

        {
            const std::scoped_lock guard (lock);

            // The record is written under the lock because eventsSince reads it from the test
            // thread.
            for (const auto metadata : midi)
                output.push_back ({ blockStart + metadata.samplePosition, metadata.getMessage() });
        }

        // Time counts samples processed, not wall-clock time, so the tests' times are tied to how
        // many blocks have run.
        sampleTime = blockStart + blockSize;
        ++blocksProcessed;

        // Real time, as a sound card would ask; a late block does not make the
        // following ones come faster than one block's time apart.
        nextBlock += blockDuration;
        const auto now = Clock::now();

        if (nextBlock < now)
            nextBlock = now;

        std::this_thread::sleep_until (nextBlock);
    }
}

// The matching events are copied under the lock, so callers get a snapshot they can walk while the
// audio thread keeps appending; the bound is inclusive.
std::vector<OutputEvent> AudioDriver::eventsSince (std::int64_t time) const
{
    const std::scoped_lock guard (lock);
    std::vector<OutputEvent> result;

    for (auto& e : output)
        if (e.time >= time)
            result.push_back (e);

    return result;
}

static bool isPreviewNoteOn (const juce::MidiMessage& m)
{
    // A preview note-on needs both channel 1 and velocity 63; any other note-on is ignored.
    return m.isNoteOn() && m.getChannel() == 1 && m.getVelocity() == 63;
}

std::vector<PreviewBurst> AudioDriver::previewBurstsSince (std::int64_t time) const
{
    std::vector<PreviewBurst> bursts;

    for (auto& e : eventsSince (time))
    {
        if (! isPreviewNoteOn (e.message))
            continue;

        // Output is appended in time order, so preview note-ons that share a sample time form one
        // burst: 48, 52 and 55 at 9600, then 60 at 14400, give two bursts.
        if (bursts.empty() || bursts.back().time != e.time)
            bursts.push_back ({ e.time, {} });

        bursts.back().notes.insert (e.message.getNoteNumber());
    }

    return bursts;
}

std::optional<PreviewBurst> AudioDriver::firstPreviewBurstSince (std::int64_t time) const
{
    auto bursts = previewBurstsSince (time);

    if (bursts.empty())
        return std::nullopt;

    return bursts.front();
}

std::optional<std::int64_t> AudioDriver::noteOffAfter (int note, std::int64_t time) const
{
    // Searching from time + 1 skips a note-off at exactly the given time; isNoteOff (true) also
    // counts a note-on with velocity 0.
    for (auto& e : eventsSince (time + 1))
        if (e.message.isNoteOff (true) && e.message.getNoteNumber() == note)
            return e.time;

    return std::nullopt;
}

//==============================================================================
EditorWindow::EditorWindow (juce::AudioProcessorEditor& editor, juce::Point<int> topLeft)
    : DocumentWindow ("plavo", juce::Colours::black, 0, true)
{
    setUsingNativeTitleBar (true);
    // The window shows the editor but does not delete it, and it resizes itself to the editor.
    setContentNonOwned (&editor, true);
    setTopLeftPosition (topLeft);
    setVisible (true);
}

EditorWindow::~EditorWindow()
{
    // The editor is detached without being deleted, because its owner is elsewhere.
    clearContentComponent();
}

void closeEditor (std::unique_ptr<EditorWindow>& window, std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    // The window goes first, so it lets go of the editor before the editor is destroyed.
    window = nullptr;
    editor = nullptr;
}

//==============================================================================
bool pumpUntil (const std::function<bool()>& predicate, int timeoutMs)
{
    // The predicate is checked before the deadline, so one that is already true succeeds even with
    // a time-out of 0. Each round dispatches messages for up to 20 ms, so a wait may overrun by
    // about that much.
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    for (;;)
    {
        if (predicate())
            return true;

        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
}

void pumpFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    // This returns only after at least the given time; zero or a negative value returns at once.
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

//==============================================================================
namespace x11
{
    namespace
    {
        struct DisplayConnection
        {
            // XOpenDisplay uses DISPLAY and may fail, leaving display null; every user checks for
            // that. Each helper opens and closes its own connection.
            DisplayConnection() : display (XOpenDisplay (nullptr)) {}
            ~DisplayConnection()
            {
                if (display != nullptr) XCloseDisplay (display);
            }
            Display* display;
        };

        bool runXdotool (const juce::StringArray& arguments)
        {
            juce::ChildProcess child;
            juce::StringArray command { "xdotool" };
            command.addArray (arguments);

            if (! child.start (command))
                return false;

            child.waitForProcessToFinish (10000);
            // Success means that xdotool started and ended with exit code 0 within the 10 s wait.
            return child.getExitCode() == 0;
        }
    }

    juce::Image capture (juce::Rectangle<int> area)
    {
        DisplayConnection c;

        if (c.display == nullptr)
            return {};

        // The root window is captured in screen coordinates; if XGetImage fails, the image
        // returned is invalid, and saveArtefact skips it.
        auto* image = XGetImage (c.display, DefaultRootWindow (c.display), area.getX(), area.getY(),
                                 (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap);

        if (image == nullptr)
            return {};

        juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = XGetPixel (image, x, y);
                // Each pixel value is split as red in bits 16 to 23, green in 8 to 15 and blue in
                // 0 to 7.
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff), (juce::uint8) (p & 0xff)));
            }
        }

        XDestroyImage (image);
        return result;
    }

    // Counts the windows below the root at every depth, the root excluded, with a depth-first walk
    // on an explicit stack; it returns -1 without a display.
    int countWindows()
    {
        DisplayConnection c;

        if (c.display == nullptr)
            return -1;

        int count = 0;
        std::vector<Window> pending { DefaultRootWindow (c.display) };

        while (! pending.empty())
        {
            const auto window = pending.back();
            pending.pop_back();

            Window rootReturn = 0, parentReturn = 0;
            Window* children = nullptr;
            unsigned int n = 0;

            // A window may go while it is being looked at; it then has no children.
            if (XQueryTree (c.display, window, &rootReturn, &parentReturn, &children, &n) == 0)
                continue;

            // A root with three children, one of which has two children, counts 5.
            count += (int) n;
            pending.insert (pending.end(), children, children + n);

            if (children != nullptr)
                XFree (children);
        }

        return count;
    }

    bool click (juce::Point<int> p)
    {
        return runXdotool ({ "mousemove", "--sync", juce::String (p.x), juce::String (p.y), "click", "1" });
    }

    bool xdotool (const juce::StringArray& arguments)
    {
        return runXdotool (arguments);
    }

    bool hasWindowNamed (const juce::String& name)
    {
        // xdotool search fails when nothing matches; the name is a pattern.
        return runXdotool ({ "search", "--name", name });
    }
}

juce::File artefactFolder()
{
    const auto configured = juce::SystemStats::getEnvironmentVariable ("PLAVO_E2E_ARTEFACTS", {});
    // The folder comes from PLAVO_E2E_ARTEFACTS when that is set, else from plavo-e2e in the temp
    // folder.
    auto folder = configured.isNotEmpty() ? juce::File (configured)
                                          : juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("plavo-e2e");
    folder.createDirectory();
    return folder;
}

void saveArtefact (const juce::Image& image, const juce::String& name)
{
    if (! image.isValid())
        return;

    auto file = artefactFolder().getChildFile (name + ".png");
    // FileOutputStream writes at the end of an existing file, so an older image of the same name
    // is deleted first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (out.openedOk())
        png.writeImageToStream (image, out);
}

//==============================================================================
namespace proc
{
    std::int64_t residentKiB()
    {
        // A line such as "VmRSS:  123456 kB" yields 123456, because the integer parse stops at the
        // unit; without the line, the result is -1.
        const auto status = juce::File ("/proc/self/status").loadFileAsString();

        for (auto& line : juce::StringArray::fromLines (status))
            if (line.startsWith ("VmRSS:"))
                return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();

        return -1;
    }

    int countOpenFileDescriptors()
    {
        int count = 0;

        if (auto* dir = opendir ("/proc/self/fd"))
        {
            while (auto* entry = readdir (dir))
                if (entry->d_name[0] != '.')
                    ++count;

            closedir (dir);
        }

        return count - 1; // the directory stream itself
    }

    juce::StringArray openFileDescriptorKinds()
    {
        juce::StringArray kinds;

        if (auto* dir = opendir ("/proc/self/fd"))
        {
            while (auto* entry = readdir (dir))
            {
                if (entry->d_name[0] == '.')
                    continue;

                char target[512] = {};
                const auto path = "/proc/self/fd/" + juce::String (entry->d_name);

                // readlink does not add a terminator; the zeroed buffer, read to one byte short of
                // its size, keeps the text terminated.
                if (readlink (path.toRawUTF8(), target, sizeof (target) - 1) <= 0)
                    continue;

                const juce::String t (target);
                // Paths are kept whole; other targets are cut before the bracket and lose a
                // trailing colon, so "socket:[123]" becomes "socket".
                kinds.add (t.startsWith ("/") ? t : t.upToFirstOccurrenceOf ("[", false, false).trimCharactersAtEnd (":"));
            }

            closedir (dir);
        }

        // Sorting lets two listings be compared as plain lists.
        kinds.sort (false);
        return kinds;
    }

    std::vector<int> othersOnThisDisplay()
    {
        const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        std::vector<int> result;

        if (display.isEmpty())
            return result;

        const auto wanted = ("DISPLAY=" + display).toStdString();

        // This process and those that started it (a time-out wrapper, say) carry the display too.
        std::set<int> ours;

        // This follows the parent chain: after the last ')' of stat, where a command name cannot
        // mislead, field 0 is the state and field 1 the parent pid. The walk ends at pid 1, at 0
        // when stat cannot be read, or when a pid repeats.
        for (int pid = (int) getpid(); pid > 1 && ours.insert (pid).second;)
        {
            const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
            pid = fields.size() >= 2 ? fields[1].getIntValue() : 0;
        }

        if (auto* dir = opendir ("/proc"))
        {
            while (auto* entry = readdir (dir))
            {
                const juce::String name (entry->d_name);

                if (! name.containsOnly ("0123456789") || ours.count (name.getIntValue()) > 0)
                    continue;

                // environ holds NUL-separated entries; a file that cannot be read gives an empty
                // string, so nothing matches.
                std::ifstream file ("/proc/" + name.toStdString() + "/environ", std::ios::binary);
                const std::string environment ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());

                for (size_t start = 0; start < environment.size();)
                {
                    const auto end = std::min (environment.find ('\0', start), environment.size());

                    // The whole entry must match, so DISPLAY=:1 does not match DISPLAY=:10.
                    if (environment.compare (start, end - start, wanted) == 0)
                    {
                        const auto stat = juce::File ("/proc/" + name + "/stat").loadFileAsString();
                        const auto state = stat.fromLastOccurrenceOf (")", false, false).trim().substring (0, 1);

                        // Zombie and dead processes, states Z and X, are left out.
                        if (state != "Z" && state != "X")
                            result.push_back (name.getIntValue());

                        break;
                    }

                    start = end + 1;
                }
            }

            closedir (dir);
        }

        return result;
    }
}

//==============================================================================
juce::var parseJson (const juce::String& text)
{
    juce::var result;

    if (juce::JSON::parse (text, result).failed())
        return {};

    return result;
}

juce::var makeEntry (const juce::String& symbol, const juce::Array<juce::var>& shape, const juce::Array<juce::var>& notes)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("symbol", symbol);
    object->setProperty ("shape", shape);
    object->setProperty ("notes", notes);
    return juce::var (object);
}

// Builds text that compares shapes whatever their var types: strings are quoted, void or undefined
// becomes null, and other values become ints, so a 3 and a 3.0 from JSON both give 3.
static juce::String canonicalShape (const juce::var& shape)
{
    juce::StringArray parts;

    if (auto* array = shape.getArray())
        for (auto& v : *array)
            parts.add (v.isVoid() || v.isUndefined() ? "null"
                           : v.isString()            ? "\"" + v.toString() + "\""
                                                     : juce::String ((int) v));

    return parts.joinIntoString (",");
}

static juce::String canonicalNotes (const juce::var& notes)
{
    juce::StringArray parts;

    // Each note goes through double, so an int 48 and a double 48.0 give the same text.
    if (auto* array = notes.getArray())
        for (auto& v : *array)
            parts.add (juce::String ((double) v));

    return parts.joinIntoString (",");
}

bool sameEntry (const juce::var& a, const juce::var& b)
{
    // Symbols compare as text; shapes and notes must be arrays that match element by element in
    // order; an entry missing any property never matches.
    return a.isObject() && b.isObject()
        && a["symbol"].toString() == b["symbol"].toString()
        && a["shape"].isArray() && b["shape"].isArray()
        && canonicalShape (a["shape"]) == canonicalShape (b["shape"])
        && a["notes"].isArray() && b["notes"].isArray()
        && canonicalNotes (a["notes"]) == canonicalNotes (b["notes"]);
}

juce::String describeNotes (const std::set<int>& notes)
{
    juce::StringArray parts;

    for (auto n : notes)
        parts.add (juce::String (n));

    // For example, {48, 52, 55} gives "[48, 52, 55]", and an empty set gives "[]".
    return "[" + parts.joinIntoString (", ") + "]";
}

} // namespace e2e
