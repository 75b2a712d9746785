// The bridge contract (contract/bridge.json), which the page reads too,
// against the native side: the functions the editor registers are the
// contract's, in its order, and the header generated from it says what the
// file says.

#include "bridge/BridgeContract.h"
#include "bridge/NativeBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/** The contract as the framework's JSON reader sees it, members in the
    order written. */
juce::var readContract()
{
    const juce::File file (PLAVO_BRIDGE_CONTRACT);
    auto contract = juce::JSON::parse (file);
    EXPECT_TRUE (contract.isObject()) << file.getFullPathName();
    return contract;
}

std::vector<std::string> memberNames (const juce::var& object)
{
    std::vector<std::string> names;

    if (const auto* dynamicObject = object.getDynamicObject())
        for (const auto& member : dynamicObject->getProperties())
            names.push_back (member.name.toString().toStdString());

    return names;
}
} // namespace

TEST (BridgeContract, TheRegisteredFunctionsAreTheContractsInItsOrder)
{
    std::vector<std::string> registered;
    for (const auto& [name, function] : NativeBridge::functions())
        registered.push_back (name);

    std::vector<std::string> contract;
    for (const auto& function : BridgeContract::functionTable)
        contract.push_back (function.name);

    EXPECT_EQ (registered, contract);
}

TEST (BridgeContract, TheGeneratedHeaderFollowsTheFile)
{
    const auto contract = readContract();
    const auto functions = contract["functions"];

    std::vector<std::string> tableNames;
    for (const auto& function : BridgeContract::functionTable)
    {
        tableNames.push_back (function.name);
        const auto* arguments = functions[function.name]["arguments"].getArray();
        ASSERT_NE (arguments, nullptr) << function.name;
        EXPECT_EQ (function.numArguments, arguments->size()) << function.name;
    }

    EXPECT_EQ (tableNames, memberNames (functions));
    EXPECT_EQ ((std::vector<std::string> { BridgeContract::events::midiNotes, BridgeContract::events::midiFileFailed, BridgeContract::events::audioInput }),
               memberNames (contract["events"]));
    EXPECT_EQ (std::vector<std::string> { BridgeContract::startupOptions::fileDrag }, memberNames (contract["startupOptions"]));
    EXPECT_EQ (contract["startupOptions"]["fileDrag"]["values"], juce::var (juce::Array<juce::var> { BridgeContract::startupOptions::fileDragValues::page }));
}
