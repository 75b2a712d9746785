// Cost of PlavoProcessor::processBlock on a 512-sample stereo block at 48 kHz
// with 0, 8 or 64 incoming MIDI events, with and without a sounding preview,
// beside a baseline of clearing the buffer and one pass over the same events.
//
// Preview modes:
//   0 "no preview"        nothing requested.
//   1 "preview sounding"  a 12-note chord sounds through every block (the
//                         processor is prepared at a very high rate so the
//                         half-second spans millions of blocks): the per-block
//                         cost of a sounding preview.
//   2 "preview cycling"   at 48 kHz the chord is requested again as soon as the
//                         previous one ended, so one block in 48 starts it (12
//                         note-ons added) and one ends it (12 note-offs at
//                         position 447). After such a block the MIDI buffer's
//                         bytes are put back to the incoming events (a copy of
//                         the raw bytes, part of the measured time).
//
// As in a plug-in wrapper, each block wraps the host's channel memory in a
// fresh juce::AudioBuffer (no allocation), so clearing really writes zeros.

#include "plugin/PlavoProcessor.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    juce::MidiBuffer makeIncoming (int numEvents)
    {
        juce::MidiBuffer midi;
        for (int i = 0; i < numEvents; ++i)
        {
            const auto position = i * (blockSize / juce::jmax (1, numEvents));
            const auto note = 36 + (i * 7) % 48;
            const auto channel = 1 + i % 16;

            switch (i % 4)
            {
                case 0:  midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), position); break;
                case 1:  midi.addEvent (juce::MidiMessage::noteOff (channel, note), position); break;
                case 2:  midi.addEvent (juce::MidiMessage::controllerEvent (channel, 64, i % 8 == 2 ? 127 : 0), position); break;
                default: midi.addEvent (juce::MidiMessage::noteOn (channel, note + 1, (juce::uint8) 80), position); break;
            }
        }
        return midi;
    }

    struct HostChannels
    {
        std::vector<float> left = std::vector<float> (blockSize, 0.5f);
        std::vector<float> right = std::vector<float> (blockSize, 0.5f);
        float* pointers[2] { left.data(), right.data() };

        juce::AudioBuffer<float> wrap()   { return juce::AudioBuffer<float> (pointers, 2, blockSize); }
    };

    NoteSet previewChord()
    {
        NoteSet chord;
        for (int n : { 40, 47, 52, 55, 59, 64, 67, 71, 76, 79, 83, 88 })
            chord.add (n);
        return chord;
    }

    void processBlockBench (benchmark::State& state)
    {
        const auto numEvents = static_cast<int> (state.range (0));
        const auto mode = state.range (1);
        const bool withPreview = mode != 0;

        PlavoProcessor processor;
        processor.prepareToPlay (mode == 1 ? 4.0e9 : sampleRate, blockSize);

        HostChannels host;
        const auto incoming = makeIncoming (numEvents);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);
        midi.addEvents (incoming, 0, -1, 0);

        const auto chord = previewChord();
        int blocksSinceRequest = 0;

        if (withPreview)
            processor.requestPreviewNotes (chord);

        for (auto _ : state)
        {
            auto audio = host.wrap();
            processor.processBlock (audio, midi);

            if (withPreview)
            {
                if (midi.data.size() != incoming.data.size())
                {
                    midi.data.clearQuick();
                    midi.data.addArray (incoming.data);
                }

                // Request again once the preview is over (48 blocks at 48 kHz).
                if (++blocksSinceRequest == (mode == 1 ? 3'000'000 : 48))
                {
                    processor.requestPreviewNotes (chord);
                    blocksSinceRequest = 0;
                }
            }

            benchmark::DoNotOptimize (audio.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        state.SetLabel (mode == 0 ? "no preview" : mode == 1 ? "preview sounding" : "preview cycling");
    }

    void baselineBench (benchmark::State& state)
    {
        const auto numEvents = static_cast<int> (state.range (0));

        HostChannels host;
        const auto midi = makeIncoming (numEvents);

        for (auto _ : state)
        {
            auto audio = host.wrap();
            audio.clear();

            unsigned sum = 0;
            for (const auto meta : midi)
                sum += meta.data[0] + unsigned (meta.samplePosition);

            benchmark::DoNotOptimize (sum);
            benchmark::DoNotOptimize (audio.getReadPointer (0));
            benchmark::ClobberMemory();
        }

        state.SetLabel ("clear + one pass over the events");
    }
}

BENCHMARK (baselineBench)->ArgName ("events")->Arg (0)->Arg (8)->Arg (64);
BENCHMARK (processBlockBench)->ArgNames ({ "events", "preview" })->ArgsProduct ({ { 0, 8, 64 }, { 0, 1, 2 } });

BENCHMARK_MAIN();
