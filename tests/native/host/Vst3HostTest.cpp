// Loads the built plavo.vst3 the way a host does: through the framework's
// VST3 host (scan, instantiate, process, save and restore) and through the
// module's own factory with the VST3 SDK's interfaces (class information,
// buses and raw component state).

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/iplugincompatibility.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The bundle under test: $PLAVO_VST3 when set (the package test names the bundle it unpacked
// from the package), else the one built beside the tests.
juce::File bundle()
{
    // When PLAVO_VST3 is unset or empty, the bundle built beside the tests is used.
    const auto configured = juce::SystemStats::getEnvironmentVariable ("PLAVO_VST3", {});

    if (configured.isNotEmpty())
        return juce::File (configured);

    // PLAVO_VST3_MODULE names the library. Going up three parents passes its architecture folder
    // and Contents and reaches the bundle folder.
    return juce::File (PLAVO_VST3_MODULE).getParentDirectory().getParentDirectory().getParentDirectory();
}

// The library inside the bundle, where the build puts it: plavo.vst3/Contents/x86_64-linux/plavo.so
juce::File moduleFile()
{
    const juce::File built (PLAVO_VST3_MODULE);
    // The architecture folder and file name come from the built library, so a bundle named by
    // PLAVO_VST3 must have the same layout inside.
    return bundle().getChildFile ("Contents").getChildFile (built.getParentDirectory().getFileName()).getChildFile (built.getFileName());
}

// The identifier of a class in the framework's scheme, laid out as VST3 lays
// out a TUID on this platform: on Windows the first value little-endian and
// the halves of the second each little-endian; elsewhere every value big-endian.
// The last eight bytes are the two four-character codes in order either way.
std::array<std::uint8_t, 16> expectedClassId (std::uint32_t first, std::uint32_t second)
{
    // Returns byte i of v, counting from the most significant byte. For example, be (0xABCDEF01,
    // 0) gives 0xAB.
    const auto be = [] (std::uint32_t v, int i) { return std::uint8_t (v >> (24 - 8 * i)); };
    std::array<std::uint8_t, 16> id {};

#if COM_COMPATIBLE
    // Worked example with first = 0xABCDEF01 and second = 0x9182FAEB. The first value gives 01 EF
    // CD AB. Each half of the second is byte-swapped, giving 82 91 and then EB FA.
    for (int i = 0; i < 4; ++i)
        id[size_t (i)] = std::uint8_t (first >> (8 * i));
    id[4] = std::uint8_t (second >> 16);
    id[5] = std::uint8_t (second >> 24);
    id[6] = std::uint8_t (second);
    id[7] = std::uint8_t (second >> 8);
#else
    // With the same values, the bytes are AB CD EF 01 91 82 FA EB.
    for (int i = 0; i < 4; ++i)
        id[size_t (i)] = be (first, i);
    for (int i = 0; i < 4; ++i)
        id[size_t (4 + i)] = be (second, i);
#endif

    // The literal holds eight characters plus a terminating zero. Only the eight characters are
    // copied.
    const char codes[] = "TeskPlvo";
    for (int i = 0; i < 8; ++i)
        id[size_t (8 + i)] = std::uint8_t (codes[i]);

    (void) be;
    return id;
}

// Copies the identifier into a std::array, so it can be compared with == and printed by the test
// framework.
std::array<std::uint8_t, 16> toBytes (const TUID id)
{
    std::array<std::uint8_t, 16> result {};
    std::memcpy (result.data(), id, 16);
    return result;
}

// Copies up to the terminating zero, so s must be zero-terminated.
std::u16string toU16 (const char16* s)
{
    std::u16string result;
    while (*s != 0)
        result.push_back (char16_t (*s++));
    return result;
}

bool sameIid (const TUID a, const TUID b) { return std::memcmp (a, b, sizeof (TUID)) == 0; }

/** A minimal in-memory IBStream. */
class Stream final : public IBStream
{
public:
    // A new stream starts empty at position 0 with one reference.
    Stream() = default;
    explicit Stream (Bytes initial) : data (std::move (initial)) {}

    Bytes data;

    // Answers only for FUnknown and IBStream. It adds a reference on success and clears obj on
    // failure.
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (sameIid (iid, FUnknown_iid) || sameIid (iid, IBStream_iid))
        {
            *obj = static_cast<IBStream*> (this);
            addRef();
            return kResultOk;
        }

        *obj = nullptr;
        return kNoInterface;
    }

    // The count is only tracked. release never deletes the object, which fits the stack instances
    // used below.
    uint32 PLUGIN_API addRef() override { return ++refs; }
    uint32 PLUGIN_API release() override { return --refs; }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        // Clamps the read to the bytes left, and to 0 once position is at or past the end. For
        // example, with 10 bytes, position 8 and a request for 5 bytes, 2 bytes are read. A short
        // read still returns kResultOk, and the caller learns the real count from numBytesRead.
        const auto n = std::max<int64> (0, std::min<int64> (numBytes, int64 (data.size()) - position));
        std::memcpy (buffer, data.data() + position, size_t (n));
        position += n;
        if (numBytesRead != nullptr)
            *numBytesRead = int32 (n);
        return kResultOk;
    }

    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        const auto* bytes = static_cast<const std::uint8_t*> (buffer);
        // Grows the buffer to fit the write. After a seek past the end, resize fills the gap with
        // zero bytes.
        if (size_t (position) + size_t (numBytes) > data.size())
            data.resize (size_t (position) + size_t (numBytes));
        std::memcpy (data.data() + position, bytes, size_t (numBytes));
        position += numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }

    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        // The base is 0 for kIBSeekSet, the current position for kIBSeekCur, and the data size for
        // any other mode.
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position
                                                                      : int64 (data.size());
        // Clamps negative results to 0. Positions past the end are allowed, and a later write
        // fills the gap.
        position = std::max<int64> (0, base + pos);
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }

    tresult PLUGIN_API tell (int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;
        return kResultOk;
    }

private:
    int64 position = 0;
    uint32 refs = 1;
};

// A fresh stream at position 0 collects the component's whole state.
Bytes componentState (Vst::IComponent& component)
{
    Stream stream;
    EXPECT_EQ (component.getState (&stream), kResultOk);
    return stream.data;
}

// The component reads the given bytes from position 0.
void setComponentState (Vst::IComponent& component, Bytes bytes)
{
    Stream stream (std::move (bytes));
    EXPECT_EQ (component.setState (&stream), kResultOk);
}

// The state text ends with a zero byte, and this helper appends it so the expected prefix matches
// byte for byte.
Bytes utf8WithZero (const char* text)
{
    Bytes result (text, text + std::strlen (text));
    result.push_back (0);
    return result;
}

bool endsWith (const Bytes& data, const std::string& suffix)
{
    return data.size() >= suffix.size()
        && std::equal (suffix.begin(), suffix.end(), data.end() - std::ptrdiff_t (suffix.size()));
}

/** The module opened directly, as a VST3 host on this platform does. */
class Module
{
public:
    // RTLD_NOW resolves every symbol at load time, so a missing one makes dlopen fail at once. On
    // failure, handle stays null and the other members keep their defaults, which the tests check.
    Module()
    {
        handle = dlopen (moduleFile().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        using EntryFn = bool (*) (void*);
        using FactoryFn = IPluginFactory*(PLUGIN_API*) ();

        // ModuleEntry receives the library handle. Its result is kept, so ModuleExit is called
        // only after a successful entry.
        if (auto entry = reinterpret_cast<EntryFn> (dlsym (handle, "ModuleEntry")))
            entered = entry (handle);

        // The factory is fetched whether or not ModuleEntry succeeded.
        if (auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory")))
            factory = getFactory();
    }

    ~Module()
    {
        // The factory is released before ModuleExit and dlclose, while its code is still loaded.
        if (factory != nullptr)
            factory->release();

        if (handle != nullptr)
        {
            using ExitFn = bool (*)();
            if (auto exit = reinterpret_cast<ExitFn> (dlsym (handle, "ModuleExit")); exit != nullptr && entered)
                exit();
            dlclose (handle);
        }
    }

    void* handle = nullptr;
    bool entered = false;
    IPluginFactory* factory = nullptr;
};

// On success, queryInterface has added a reference, so the caller must release the interface, as
// the class test does.
template <typename Interface>
Interface* queryFactory (IPluginFactory& factory, const TUID iid)
{
    void* obj = nullptr;
    if (factory.queryInterface (iid, &obj) != kResultOk)
        return nullptr;
    return static_cast<Interface*> (obj);
}

struct ComponentDeleter
{
    // terminate undoes the initialize in createComponent, and release then drops the reference
    // from createInstance.
    void operator() (Vst::IComponent* c) const
    {
        c->terminate();
        c->release();
    }
};

using ComponentPtr = std::unique_ptr<Vst::IComponent, ComponentDeleter>;

// Uses class 0, which the class-order test shows to be the Audio Module Class. initialize gets no
// host context, and its result is not checked.
ComponentPtr createComponent (IPluginFactory& factory)
{
    PClassInfo info {};
    if (factory.getClassInfo (0, &info) != kResultOk)
        return nullptr;

    void* obj = nullptr;
    if (factory.createInstance (info.cid, Vst::IComponent_iid, &obj) != kResultOk || obj == nullptr)
        return nullptr;

    auto* component = static_cast<Vst::IComponent*> (obj);
    component->initialize (nullptr);
    return ComponentPtr (component);
}

/** The VST3 component behind a hosted instance. */
Vst::IComponent* componentOf (juce::AudioPluginInstance& instance)
{
    // The visitor is called only for a VST3 client, so any other kind of instance leaves component
    // null.
    struct Visitor final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            component = static_cast<Vst::IComponent*> (client.getIComponentPtr());
        }

        Vst::IComponent* component = nullptr;
    };

    Visitor visitor;
    instance.getExtensions (visitor);
    return visitor.component;
}

//==============================================================================
std::unique_ptr<juce::AudioPluginInstance> createThroughFramework (juce::String& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Scans the bundle folder, not the library file inside it, as a host does.
    format.findAllTypesForFile (types, bundle().getFullPathName());

    if (types.isEmpty())
    {
        error = "no plug-in found";
        return nullptr;
    }

    // Only the first description is used. TheFrameworkHostFindsOneInstrument checks that there is
    // exactly one.
    return format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
}
}

//==============================================================================
TEST (Vst3Module, IsALinuxBundle)
{
    EXPECT_EQ (bundle().getFileName(), "plavo.vst3");
    ASSERT_TRUE (bundle().isDirectory()) << bundle().getFullPathName();
    EXPECT_EQ (moduleFile(), bundle().getChildFile ("Contents/x86_64-linux/plavo.so"));
    EXPECT_TRUE (moduleFile().existsAsFile());
}

TEST (Vst3Module, TheFrameworkHostFindsOneInstrument)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle().getFullPathName());

    ASSERT_EQ (types.size(), 1);
    const auto& d = *types[0];
    EXPECT_EQ (d.name, "plavo");
    EXPECT_EQ (d.manufacturerName, "Tesk");
    EXPECT_EQ (d.version, "1.5.0");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (d.category, "Instrument");
    EXPECT_TRUE (d.isInstrument);
}

TEST (Vst3Module, FactoryInformation)
{
    Module module;
    ASSERT_NE (module.handle, nullptr) << dlerror();
    ASSERT_TRUE (module.entered);
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo info {};
    ASSERT_EQ (module.factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Tesk");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    EXPECT_EQ (info.flags, 16);
}

TEST (Vst3Module, ThreeClassesInOrderWithTheirIdentifiersAndCategories)
{
    Module module;
    ASSERT_NE (module.factory, nullptr);
    auto& factory = *module.factory;

    struct Expected
    {
        std::uint32_t first, second;
        const char* category;
        std::uint32_t flags;
        const char* subCategories;
    };

    // All three classes share the first identifier value and differ in the second.
    const Expected expected[] {
        { 0xABCDEF01, 0x9182FAEB, "Audio Module Class", 2, "Instrument" },
        { 0xABCDEF01, 0x1234ABCD, "Component Controller Class", 2, "Instrument" },
        { 0xABCDEF01, 0xC0DEF00D, "Plugin Compatibility Class", 0, "" },
    };

    ASSERT_EQ (factory.countClasses(), 3);

    // Both queries add a reference, and both are released at the end of the test.
    auto* factory2 = queryFactory<IPluginFactory2> (factory, IPluginFactory2_iid);
    auto* factory3 = queryFactory<IPluginFactory3> (factory, IPluginFactory3_iid);
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE ("class " + std::to_string (i));
        const auto& e = expected[i];

        PClassInfo info {};
        ASSERT_EQ (factory.getClassInfo (i, &info), kResultOk);
        EXPECT_EQ (toBytes (info.cid), expectedClassId (e.first, e.second));
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info.category, e.category);
        EXPECT_STREQ (info.name, "plavo");

        PClassInfo2 info2 {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &info2), kResultOk);
        EXPECT_EQ (toBytes (info2.cid), expectedClassId (e.first, e.second));
        EXPECT_EQ (info2.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info2.category, e.category);
        EXPECT_STREQ (info2.name, "plavo");
        EXPECT_EQ (info2.classFlags, e.flags);
        EXPECT_STREQ (info2.subCategories, e.subCategories);
        EXPECT_STREQ (info2.vendor, "Tesk");
        EXPECT_STREQ (info2.version, "1.5.0");
        EXPECT_STREQ (info2.sdkVersion, "VST 3.7.12");

        // The Unicode variant stores its name, vendor and versions as UTF-16, so they are compared
        // through toU16.
        PClassInfoW infoW {};
        ASSERT_EQ (factory3->getClassInfoUnicode (i, &infoW), kResultOk);
        EXPECT_EQ (toBytes (infoW.cid), expectedClassId (e.first, e.second));
        EXPECT_STREQ (infoW.category, e.category);
        EXPECT_EQ (infoW.classFlags, e.flags);
        EXPECT_STREQ (infoW.subCategories, e.subCategories);
        EXPECT_EQ (toU16 (infoW.name), u"plavo");
        EXPECT_EQ (toU16 (infoW.vendor), u"Tesk");
        EXPECT_EQ (toU16 (infoW.version), u"1.5.0");
        EXPECT_EQ (toU16 (infoW.sdkVersion), u"VST 3.7.12");
    }

    factory3->release();
    factory2->release();
}

TEST (Vst3Module, TheCompatibilityClassDeclaresNoReplacedClasses)
{
    Module module;
    ASSERT_NE (module.factory, nullptr);

    PClassInfo info {};
    // Index 2 is the compatibility class, following the class order checked in the previous test.
    ASSERT_EQ (module.factory->getClassInfo (2, &info), kResultOk);

    void* obj = nullptr;
    ASSERT_EQ (module.factory->createInstance (info.cid, IPluginCompatibility_iid, &obj), kResultOk);
    ASSERT_NE (obj, nullptr);
    auto* compatibility = static_cast<IPluginCompatibility*> (obj);

    Stream stream;
    EXPECT_EQ (compatibility->getCompatibilityJSON (&stream), kResultOk);
    compatibility->release();

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (stream.data.data()), int (stream.data.size()));
    const auto parsed = juce::JSON::parse (text);
    ASSERT_TRUE (parsed.isArray()) << text;
    // An empty JSON array means the plug-in declares no replaced classes.
    EXPECT_EQ (parsed.size(), 0) << text;
}

TEST (Vst3Module, ComponentBuses)
{
    Module module;
    ASSERT_NE (module.factory, nullptr);
    auto component = createComponent (*module.factory);
    ASSERT_NE (component, nullptr);

    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kInput), 0);
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kOutput), 1);

    struct Expected
    {
        Vst::MediaType type;
        Vst::BusDirection direction;
        const char16_t* name;
        int channels;
    };
    // Each bus type has one bus, at index 0, with the name and channel count listed.
    const Expected buses[] {
        { Vst::kAudio, Vst::kOutput, u"Output", 2 },
        { Vst::kEvent, Vst::kInput, u"MIDI Input", 16 },
        { Vst::kEvent, Vst::kOutput, u"MIDI Output", 16 },
    };

    for (const auto& b : buses)
    {
        Vst::BusInfo info {};
        ASSERT_EQ (component->getBusInfo (b.type, b.direction, 0, info), kResultOk);
        EXPECT_EQ (info.mediaType, b.type);
        EXPECT_EQ (info.direction, b.direction);
        EXPECT_EQ (toU16 (info.name), b.name);
        EXPECT_EQ (info.channelCount, b.channels);
        EXPECT_EQ (info.busType, Vst::kMain);
        EXPECT_EQ (info.flags, uint32 (Vst::BusInfo::kDefaultActive));
    }

    // Beyond the counts: refused.
    struct Beyond
    {
        Vst::MediaType type;
        Vst::BusDirection direction;
        int32 index;
    };
    // Each index equals the bus count for its type and direction, so each is one past the last
    // valid bus. The refused call must leave info zeroed.
    for (const auto& b : { Beyond { Vst::kAudio, Vst::kInput, 0 }, Beyond { Vst::kAudio, Vst::kOutput, 1 },
                           Beyond { Vst::kEvent, Vst::kInput, 1 }, Beyond { Vst::kEvent, Vst::kOutput, 1 } })
    {
        Vst::BusInfo info {};
        EXPECT_NE (component->getBusInfo (b.type, b.direction, b.index, info), kResultOk);
        EXPECT_EQ (info.channelCount, 0);
    }
}

TEST (Vst3Module, ComponentStateIsTheTextAZeroAndTheFrameworkTrailer)
{
    Module module;
    ASSERT_NE (module.factory, nullptr);
    auto component = createComponent (*module.factory);
    ASSERT_NE (component, nullptr);

    // A fresh instance: the empty text, then the trailer.
    const auto fresh = componentState (*component);
    ASSERT_GE (fresh.size(), 1u);
    // A leading zero byte means the text is empty and is followed straight away by its terminator.
    EXPECT_EQ (fresh[0], 0);
    EXPECT_TRUE (endsWith (fresh, "JUCEPrivateData"));

    // The text includes non-ASCII bytes, to show that the bytes survive unchanged.
    const auto text = utf8WithZero ("{\"settings\":{},\"recallStrip\":[\"C\xe2\x99\xaf\"]}");
    setComponentState (*component, text);

    const auto saved = componentState (*component);
    // The saved state is longer than the text because the framework's trailer follows it.
    ASSERT_GT (saved.size(), text.size());
    EXPECT_TRUE (std::equal (text.begin(), text.end(), saved.begin()));
    EXPECT_TRUE (endsWith (saved, "JUCEPrivateData"));

    // Restored with its trailer into another instance, it comes back byte for byte.
    auto other = createComponent (*module.factory);
    ASSERT_NE (other, nullptr);
    // The restored state includes the trailer. Saving again must return the same bytes, with no
    // second trailer added.
    setComponentState (*other, saved);
    EXPECT_EQ (componentState (*other), saved);
}

//==============================================================================
TEST (Vst3Host, InstanceSeenThroughTheFrameworkHost)
{
    juce::String error;
    auto instance = createThroughFramework (error);
    ASSERT_NE (instance, nullptr) << error;

    EXPECT_EQ (instance->getName(), "plavo");
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    // (hasEditor is not asked here: the framework's VST3 host answers it by creating and
    // dropping a view, i.e. opening a web view; the processor's own answer is tested directly.)
    EXPECT_EQ (instance->getBusCount (true), 0);
    ASSERT_EQ (instance->getBusCount (false), 1);
    EXPECT_EQ (instance->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (instance->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    // MIDI controller emulation: 16 channels x 130 controllers, plus the framework's bypass.
    const auto& parameters = instance->getParameters();
    // 16 × 130 = 2080 controller parameters, plus one bypass parameter, gives 2081.
    ASSERT_EQ (parameters.size(), 16 * 130 + 1);
    EXPECT_NE (instance->getBypassParameter(), nullptr);

    int ccIndex = 0;
    for (auto* p : parameters)
    {
        if (p == instance->getBypassParameter())
            continue;

        // ccIndex / 130 gives the first number and ccIndex % 130 the second. For example, index
        // 131 gives "MIDI CC 1|1". The bypass parameter is skipped wherever it appears, so it does
        // not shift the count.
        const auto expectedName = "MIDI CC " + juce::String (ccIndex / 130) + "|" + juce::String (ccIndex % 130);
        ASSERT_EQ (p->getName (100), expectedName) << ccIndex;
        EXPECT_FALSE (p->isAutomatable()) << ccIndex;
        ++ccIndex;
    }
    EXPECT_EQ (ccIndex, 16 * 130);
}

TEST (Vst3Host, AProcessedBlockIsSilentAndPassesTheMidiThrough)
{
    juce::String error;
    auto instance = createThroughFramework (error);
    ASSERT_NE (instance, nullptr) << error;

    instance->prepareToPlay (48000.0, 512);

    // Every sample starts at 0.5, so all zeros afterwards proves the plug-in wrote silence rather
    // than leaving the buffer alone.
    juce::AudioBuffer<float> audio (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            audio.setSample (ch, i, 0.5f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
    // isNoteOnOrOff collects the note-off too, so both events are expected back at their original
    // sample positions.
    midi.addEvent (juce::MidiMessage::noteOff (2, 64, (juce::uint8) 0), 300);

    instance->processBlock (audio, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (audio.getSample (ch, i), 0.0f);

    std::vector<std::pair<int, int>> notes; // (note, position)
    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        if (m.isNoteOnOrOff())
            notes.emplace_back (m.getNoteNumber(), meta.samplePosition);
    }
    EXPECT_EQ (notes, (std::vector<std::pair<int, int>> { { 60, 10 }, { 64, 300 } }));

    instance->releaseResources();
}

TEST (Vst3Host, StateSavedAndRestoredThroughTheHostKeepsEveryByte)
{
    juce::String error;
    auto first = createThroughFramework (error);
    ASSERT_NE (first, nullptr) << error;

    // Reaches past the framework host to the component itself, to set its raw state.
    auto* firstComponent = componentOf (*first);
    ASSERT_NE (firstComponent, nullptr);

    const auto text = utf8WithZero ("{\"settings\":{\"capo\":2},\"recallStrip\":[\"\xc3\xa9\"]}");
    setComponentState (*firstComponent, text);
    const auto componentBytes = componentState (*firstComponent);
    ASSERT_TRUE (std::equal (text.begin(), text.end(), componentBytes.begin()));
    ASSERT_TRUE (endsWith (componentBytes, "JUCEPrivateData"));

    juce::MemoryBlock hostState;
    // The host-level state wraps the component state together with whatever else the framework
    // host saves.
    first->getStateInformation (hostState);
    ASSERT_GT (hostState.getSize(), 0u);

    auto second = createThroughFramework (error);
    ASSERT_NE (second, nullptr) << error;
    // Restoring into a second instance must recreate the component state byte for byte.
    second->setStateInformation (hostState.getData(), int (hostState.getSize()));

    auto* secondComponent = componentOf (*second);
    ASSERT_NE (secondComponent, nullptr);
    EXPECT_EQ (componentState (*secondComponent), componentBytes);

    juce::MemoryBlock secondHostState;
    second->getStateInformation (secondHostState);
    // Saving the restored instance must give back the same host state, so nothing is lost or added
    // in a save and restore cycle.
    EXPECT_EQ (secondHostState, hostState);
}
