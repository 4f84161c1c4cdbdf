/*
 * Offers three commands that print what the rules code produces for a given seed: raw draws, a
 * shuffled list and a built deck. Each has an options record that CLI11 fills and a callback that
 * passes it to its Run function, which turns the text into checked values. Output is written in
 * one go at the end, so a refused argument leaves standard output empty. The deck command also
 * sets global debug switches before it builds.
 */
#include "app/dev/rules/RuleCommands.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "rules/CardDeck.h"
#include "rules/ConsistentRandom.h"
#include "rules/DeckType.h"
#include "rules/EnumParser.h"
#include "rules/GlobalDebugSettings.h"
#include "rules/MyExtensions.h"
#include "rules/RandomNumbers.h"

namespace {

// Decimal only: "010" is ten and "0x10" is an error, unlike the parser's default integer rule.
int32_t ParseInt32(const std::string& text, const std::string& option)
{
    int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // "0x10" reads as 0 and stops at the x, so end differs from last and the text is refused. "+5"
    // fails at once, as from_chars takes no plus sign, and "2147483648" is out of range.
    if (text.empty() || error != std::errc() || end != last) {
        throw CLI::ValidationError(option, fmt::format("\"{}\" is not a whole number from -2147483648 to 2147483647", text));
    }
    return value;
}

// Callers convert the result to std::size_t for a buffer or list length, where -1 would turn into
// an enormous size, so negatives must stop here.
int32_t ParseCount(const std::string& text, const std::string& option)
{
    const int32_t value = ParseInt32(text, option);
    if (value < 0) {
        throw CLI::ValidationError(option, fmt::format("{} is below 0", value));
    }
    return value;
}

// The Option pointers record whether each option was given. The seed has none because it is
// registered as required.
struct RandomOptions {
    std::string seed;
    std::string count;
    std::string min;
    std::string max;
    std::string bytes;
    CLI::Option* countOption = nullptr;
    CLI::Option* minOption = nullptr;
    CLI::Option* maxOption = nullptr;
    CLI::Option* bytesOption = nullptr;
};

void RunRandom(const RandomOptions& options)
{
    const int32_t seed = ParseInt32(options.seed, "--seed");
    const bool hasCount = options.countOption->count() > 0;
    const bool hasBytes = options.bytesOption->count() > 0;
    const bool hasMin = options.minOption->count() > 0;
    const bool hasMax = options.maxOption->count() > 0;
    // Equal flags mean both were given or neither was, and both cases are refused.
    if (hasCount == hasBytes) {
        throw CLI::ValidationError("random", "give exactly one of --count N and --bytes N");
    }
    // The first test catches one bound without the other. After it the two flags agree, so looking
    // at --min alone is enough to refuse bounds with --bytes.
    if (hasMin != hasMax || (hasBytes && hasMin)) {
        throw CLI::ValidationError("random", "--min and --max go together, with --count");
    }
    // One generator serves the whole command, so --count 3 prints three successive draws of the
    // seed, not three first draws.
    ConsistentRandom random(seed);
    std::string out;
    if (hasBytes) {
        // A count of 0 gives an empty buffer and prints just a line break, whereas --count 0
        // prints nothing at all.
        std::vector<std::uint8_t> buffer(static_cast<std::size_t>(ParseCount(options.bytes, "--bytes")));
        random.NextBytes(buffer);
        for (const std::uint8_t byte : buffer) {
            // Two digits with a leading zero, so 10 becomes "0a" and N bytes always give 2N
            // characters.
            out += fmt::format("{:02x}", byte);
        }
        out += '\n';
    } else {
        const int32_t count = ParseCount(options.count, "--count");
        if (hasMin) {
            const int32_t min = ParseInt32(options.min, "--min");
            const int32_t max = ParseInt32(options.max, "--max");
            // Equal bounds pass this check. The upper bound is exclusive, so --min 1 --max 7 asks
            // for values from 1 to 6.
            if (min > max) {
                throw CLI::ValidationError("--min", fmt::format("{} is greater than --max {}", min, max));
            }
            for (int32_t i = 0; i < count; ++i) {
                out += fmt::format("{}\n", random.Next(min, max));
            }
        } else {
            for (int32_t i = 0; i < count; ++i) {
                out += fmt::format("{}\n", random.Next());
            }
        }
    }
    std::cout << out;
}

struct ShuffleOptions {
    std::string seed;
    std::string count;
};

// Uses RandomNumbers, the same generator type the deck command uses, while the random command
// draws from ConsistentRandom directly.
void RunShuffle(const ShuffleOptions& options)
{
    const int32_t seed = ParseInt32(options.seed, "--seed");
    const int32_t count = ParseCount(options.count, "--count");
    std::vector<int32_t> list(static_cast<std::size_t>(count));
    // A count of 4 starts as 0 1 2 3, so each printed number is the position that element had
    // before the shuffle. A count of 0 prints an empty line.
    std::iota(list.begin(), list.end(), 0);
    RandomNumbers random(seed);
    MyExtensions::Shuffle(list, random);
    std::cout << fmt::format("{}\n", fmt::join(list, " "));
}

// Flags need no parsing and are bound as booleans; type and seed stay text until RunDeck checks
// them.
struct DeckOptions {
    std::string type;
    std::string seed;
    bool online = false;
    bool playerAbilityCards = false;
    bool enemyAbilityCards = false;
    bool noCardsStoryFlow = false;
};

// Bad text can fail in two ways: the parser throws ArgumentException, or it returns a value that
// names no member, as an unknown number may. The empty catch lets both reach the same error, which
// lists the valid names.
DeckType ParseDeckType(const std::string& text)
{
    try {
        const DeckType type = EnumParser::StringToDeckType(text);
        if (IsDefined(type)) {
            return type;
        }
    } catch (const ArgumentException&) {
    }
    std::string names;
    for (const std::string_view name : EnumNames<DeckType>::Names) {
        names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    }
    throw CLI::ValidationError("--type", fmt::format("\"{}\" is not a deck type; use one of {}", text, names));
}

void RunDeck(const DeckOptions& options)
{
    const DeckType type = ParseDeckType(options.type);
    const int32_t seed = ParseInt32(options.seed, "--seed");
    // All three switches are assigned from the flags on each run, so a flag left out turns its
    // switch off. They must be set before the deck is constructed, because the constructor does
    // the build.
    GlobalDebugSettings::PlayerAbilityCards = options.playerAbilityCards;
    GlobalDebugSettings::EnemyAbilityCards = options.enemyAbilityCards;
    GlobalDebugSettings::NoCardsStoryFlow = options.noCardsStoryFlow;

    // Shared with the deck so that this function can still read the draw counter from the same
    // object after the build.
    const auto random = std::make_shared<RandomNumbers>(seed);
    const CardDeck deck(type, random, options.online ? DeckComposition::Online : DeckComposition::Campaign);
    std::string out;
    for (const auto& card : deck.Cards()) {
        out += card->ToString();
        out += '\n';
    }
    // The count shows a change in how many random numbers the build uses even when the cards look
    // alike.
    out += fmt::format("draws: {}\n", random->NumbersGenerated());
    std::cout << out;
}

} // namespace

void RegisterRuleCommands(CLI::App& app)
{
    // The callbacks run during parsing, after this function has returned. Each captures its shared
    // pointer by value, which keeps the record that the options write into alive.
    auto randomOptions = std::make_shared<RandomOptions>();
    CLI::App* random =
        app.add_subcommand("random",
                           "Print draws of the seeded generator: N values of Next() (0 to 2147483646) one per line; "
                           "with --min A --max B, N values of Next(A, B) (A inclusive, B exclusive); with --bytes N, "
                           "NextBytes of an N-byte buffer as lowercase hex on one line.");
    random->add_option("--seed", randomOptions->seed, "Seed of the generator (32-bit whole number)")->required()->type_name("S");
    // Neither --count nor --bytes is marked required, since exactly one of them is needed;
    // RunRandom enforces that through the stored pointers.
    randomOptions->countOption =
        random->add_option("--count", randomOptions->count, "Number of values to print (0 or more)")->type_name("N");
    randomOptions->minOption = random->add_option("--min", randomOptions->min, "Lowest value, inclusive")->type_name("A");
    randomOptions->maxOption =
        random->add_option("--max", randomOptions->max, "Highest value, exclusive (at least A)")->type_name("B");
    randomOptions->bytesOption =
        random->add_option("--bytes", randomOptions->bytes, "Print NextBytes of a buffer of N bytes instead")->type_name("N");
    random->callback([randomOptions] { RunRandom(*randomOptions); });

    auto shuffleOptions = std::make_shared<ShuffleOptions>();
    CLI::App* shuffle = app.add_subcommand(
        "shuffle", "Print the list 0 ... N-1 after the rules' shuffle with a generator of seed S, space-separated on one line.");
    shuffle->add_option("--seed", shuffleOptions->seed, "Seed of the generator (32-bit whole number)")
        ->required()
        ->type_name("S");
    shuffle->add_option("--count", shuffleOptions->count, "Length of the list (0 or more)")->required()->type_name("N");
    shuffle->callback([shuffleOptions] { RunShuffle(*shuffleOptions); });

    auto deckOptions = std::make_shared<DeckOptions>();
    CLI::App* deck = app.add_subcommand(
        "deck",
        "Build the deck of a deck type with a generator of seed S and print its cards front first, one per line, "
        "as [health/attack_Suit], then a line \"draws: K\" with the number of draws the build made.");
    deck->add_option("--type", deckOptions->type, "Deck type name (e.g. Commander_Catrat) or its number")
        ->required()
        ->type_name("NAME");
    deck->add_option("--seed", deckOptions->seed, "Seed of the generator (32-bit whole number)")->required()->type_name("S");
    deck->add_flag("--online", deckOptions->online, "Build the online composition instead of the campaign one");
    deck->add_flag("--player-ability-cards", deckOptions->playerAbilityCards,
                   "Developer switch PlayerAbilityCards (campaign only)");
    deck->add_flag("--enemy-ability-cards", deckOptions->enemyAbilityCards, "Developer switch EnemyAbilityCards (campaign only)");
    deck->add_flag("--no-cards-story-flow", deckOptions->noCardsStoryFlow, "Developer switch NoCardsStoryFlow (campaign only)");
    // Exceptions from RunDeck pass out through app.parse to main, which picks the exit status by
    // their type.
    deck->callback([deckOptions] { RunDeck(*deckOptions); });
}
