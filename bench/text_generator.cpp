// Deterministic English-like hard-wrapped text for the benchmarks: paragraphs, lists, headings.
// Keeps the word list; every choice is drawn from the generator's own PRNG.
#include "text_generator.h"

#include <cctype>
#include <cstring>
#include <iterator>

namespace {

// Common words in rough order of frequency; the generator draws the first ones more often,
// so that the text has the skewed word frequencies of real prose.
constexpr const char* WORDS[] = {
    "the",       "of",        "and",       "to",       "a",         "in",        "is",
    "that",      "it",        "was",       "for",      "on",        "are",       "as",
    "with",      "his",       "they",      "at",       "be",        "this",      "from",
    "have",      "or",        "by",        "one",      "had",       "not",       "but",
    "what",      "all",       "were",      "when",     "we",        "there",     "can",
    "an",        "your",      "which",     "their",    "said",      "if",        "do",
    "will",      "each",      "about",     "how",      "up",        "out",       "them",
    "then",      "she",       "many",      "some",     "so",        "these",     "would",
    "other",     "into",      "has",       "more",     "her",       "two",       "like",
    "him",       "see",       "time",      "could",    "no",        "make",      "than",
    "first",     "been",      "its",       "who",      "now",       "people",    "my",
    "made",      "over",      "did",       "down",     "only",      "way",       "find",
    "use",       "may",       "water",     "long",     "little",    "very",      "after",
    "words",     "called",    "just",      "where",    "most",      "know",      "get",
    "through",   "back",      "much",      "before",   "go",        "good",      "new",
    "write",     "our",       "used",      "me",       "man",       "too",       "any",
    "day",       "same",      "right",     "look",     "think",     "also",      "around",
    "another",   "came",      "come",      "work",     "three",     "word",      "must",
    "because",   "does",      "part",      "even",     "place",     "well",      "such",
    "here",      "take",      "why",       "things",   "help",      "put",       "years",
    "different", "away",      "again",     "off",      "went",      "old",       "number",
    "great",     "tell",      "men",       "say",      "small",     "every",     "found",
    "still",     "between",   "name",      "should",   "home",      "big",       "give",
    "air",       "line",      "set",       "own",      "under",     "read",      "last",
    "never",     "us",        "left",      "end",      "along",     "while",     "might",
    "next",      "sound",     "below",     "saw",      "something", "thought",   "both",
    "few",       "those",     "always",    "looked",   "show",      "large",     "often",
    "together",  "asked",     "house",     "world",    "going",     "want",      "school",
    "important", "until",     "form",      "food",     "keep",      "children",  "feet",
    "land",      "side",      "without",   "boy",      "once",      "animals",   "life",
    "enough",    "took",      "sometimes", "four",     "head",      "above",     "kind",
    "began",     "almost",    "live",      "page",     "got",       "earth",     "need",
    "far",       "hand",      "high",      "year",     "mother",    "light",     "parts",
    "country",   "father",    "let",       "night",    "following", "picture",   "being",
    "study",     "second",    "eyes",      "soon",     "times",     "story",     "boys",
    "since",     "white",     "days",      "ever",     "paper",     "hard",      "near",
    "sentence",  "better",    "best",      "across",   "during",    "today",     "others",
    "however",   "sure",      "means",     "knew",     "try",       "told",      "young",
    "miles",     "sun",       "ways",      "thing",    "whole",     "hear",      "example",
    "heard",     "several",   "change",    "answer",   "room",      "sea",       "against",
    "top",       "turned",    "learn",     "point",    "city",      "play",      "toward",
    "five",      "himself",   "usually",   "money",    "seen",      "car",       "morning",
    "body",      "upon",      "family",    "later",    "turn",      "move",      "face",
    "door",      "cut",       "done",      "group",    "true",      "leave",     "color",
    "red",       "friends",   "easy",      "garden",   "seed",      "winter",    "spring",
    "summer",    "autumn",    "river",     "mountain", "letter",    "printer",   "margin",
    "paragraph", "document",  "window",    "keyboard", "machine",   "engine",    "weather",
    "evening",   "carefully", "quickly",   "slowly",   "quietly",   "certainly", "perhaps",
};
// The bound for both draws in PickWord, so every word in the list can be drawn.
constexpr uint32_t WORD_COUNT = static_cast<uint32_t>(std::size(WORDS));

// Words that stand capitalised wherever they occur.
constexpr const char* NAMES[] = {
    "London",  "Paris",  "Monday",   "Friday", "January", "April",   "English", "Thomas",
    "Mary",    "Anna",   "Robert",   "Helen",  "Europe",  "America", "Sunday",  "October",
    "Windows", "Oxford", "December", "Edward", "Sarah",   "William",
};
constexpr uint32_t NAME_COUNT = static_cast<uint32_t>(std::size(NAMES));

// One marker is chosen per list, each equally likely; the empty one gives items that start flush
// left.
constexpr const char* LIST_MARKERS[] = {"  - ", "  * ", "- ", "  o ", ""};
constexpr uint32_t LIST_MARKER_COUNT = static_cast<uint32_t>(std::size(LIST_MARKERS));

// List items are held to this limit less 3, which leaves room for their up to 2 trailing spaces.
constexpr size_t SHORT_LINE_LIMIT = 49;  // the longest line a list or heading may have
// Width of the first-line indent that AppendParagraph adds to 40% of paragraphs.
constexpr size_t INDENT = 5;

// Appends word with its first letter in upper case.
void AppendCapitalised(std::string& out, const char* word) {
  // The cast through unsigned char keeps toupper defined for any byte; word must not be empty.
  out += static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  out += word + 1;
}

// Used for headings, which are all upper case.
void AppendUpper(std::string& out, const char* word) {
  for (const char* p = word; *p; ++p)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

// text with a..z made U+0430..U+0449 and A..Z U+0410..U+0429, in UTF-8.
std::string InCyrillic(const std::string& text) {
  // Each letter becomes two bytes and every other byte stays one, so the result is at most twice
  // the input's size.
  std::string out;
  out.reserve(2 * text.size());
  for (char c : text) {
    unsigned code;
    if (c >= 'a' && c <= 'z') {
      // Example: 'a' gives 0x430, written below as 0xC0|0x10 = 0xD0 and 0x80|0x30 = 0xB0.
      code = 0x430 + static_cast<unsigned>(c - 'a');
    } else if (c >= 'A' && c <= 'Z') {
      code = 0x410 + static_cast<unsigned>(c - 'A');
    } else {
      out += c;
      continue;
    }
    // Every code here is below 0x800, so the two-byte form of UTF-8 is enough: 5 high bits, then 6
    // low bits.
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace

// The chance of index k is (2(N-k)-1)/N² for N words: about 2/N for the first word, 1/N² for the
// last.
const char* TextGenerator::PickWord() {
  // The minimum of two uniform draws favours the front of the list, the frequent words.
  uint32_t a = random_.Below(WORD_COUNT);
  uint32_t b = random_.Below(WORD_COUNT);
  return WORDS[a < b ? a : b];
}

void TextGenerator::EndLine(std::string& out) {
  out += lineEnd_;
}

// Cyrillic text is built as Latin first, with the flag cleared so the recursive call takes the
// Latin path. InCyrillic draws nothing from the PRNG, so the same seed yields the same block,
// transliterated, and the widths stay counted in characters.
void TextGenerator::AppendBlock(std::string& out) {
  if (cyrillic_) {
    std::string block;
    cyrillic_ = false;
    AppendBlock(block);
    cyrillic_ = true;
    out += InCyrillic(block);
    return;
  }
  // 0–71 gives a paragraph (72%), 72–87 a list (16%), and 88–99 a heading (12%).
  uint32_t kind = random_.Below(100);
  if (kind < 72) {
    AppendParagraph(out);
  } else if (kind < 88) {
    AppendList(out);
  } else {
    AppendHeading(out);
  }
  // Paragraphs sometimes follow each other without an empty line, told apart only by an
  // indented first line or a short last line.
  if (kind >= 72 || random_.Chance(85)) EndLine(out);
  // An extra line end in 8% of blocks gives an occasional double empty line.
  if (random_.Chance(8)) EndLine(out);
}

// One sentence, its words separated by single spaces with the odd double space or tab, as
// typed text has them.
void TextGenerator::AppendSentence(std::string& out) {
  // Between 4 and 20 words.
  uint32_t words = 4 + random_.Below(17);
  for (uint32_t i = 0; i < words; ++i) {
    if (i > 0) {
      // A tab 1 time in 200 and a double space 1 time in 200; otherwise a single space.
      uint32_t gap = random_.Below(200);
      out += gap == 0 ? "\t" : gap == 1 ? "  " : " ";
    }
    // The first word is always capitalised whatever this draw is. Otherwise a name is chosen 4% of
    // the time, a number from 0 to 1999 2%, a bracketed word 1%, and a plain word the rest.
    uint32_t what = random_.Below(100);
    if (i == 0) {
      AppendCapitalised(out, PickWord());
    } else if (what < 4) {
      out += NAMES[random_.Below(NAME_COUNT)];
    } else if (what < 6) {
      out += std::to_string(random_.Below(2000));
    } else if (what < 7) {
      out += '(';
      out += PickWord();
      out += ')';
    } else {
      out += PickWord();
    }
    // Never after the last word, so the stop follows a word directly; 7% of words get a mark, 85%
    // of those a comma.
    if (i + 1 < words && random_.Chance(7)) out += random_.Chance(85) ? ',' : ';';
  }
  uint32_t stop = random_.Below(100);
  // 86% '.', 9% '?', 5% '!'.
  out += stop < 86 ? '.' : stop < 95 ? '?' : '!';
}

// A paragraph of sentences filled greedily into lines of one width between 60 and 78
// columns, the first line indented or not.
void TextGenerator::AppendParagraph(std::string& out) {
  const size_t width = 60 + random_.Below(19);
  // Whole sentences are added until the flow reaches 2 to 12 widths, so it may end past the
  // target.
  const size_t target = width * (2 + random_.Below(11));
  std::string flow;
  while (flow.size() < target) {
    if (!flow.empty()) flow += random_.Chance(25) ? "  " : " ";
    AppendSentence(flow);
  }

  std::string line;
  if (random_.Chance(40)) line.assign(INDENT, ' ');
  size_t p = 0;
  while (p < flow.size()) {
    // The flow always ends in a stop character, so a word follows every gap and gapEnd is never
    // npos here. p sits at the start of the gap before the word.
    size_t gapEnd = flow.find_first_not_of(" \t", p);
    size_t wordEnd = flow.find_first_of(" \t", gapEnd);
    if (wordEnd == std::string::npos) wordEnd = flow.size();
    // A line holding only the indent counts as empty, so its first word is placed even if it is
    // long.
    const bool lineHasWord = line.find_first_not_of(' ') != std::string::npos;
    // The test counts the gap too. Example: width 60 and a line of 55: " the" makes 59 and fits,
    // while " little" makes 62 and breaks. The gap is dropped at the break.
    if (lineHasWord && line.size() + (wordEnd - p) > width) {
      // These 1 to 3 trailing spaces are what let a line reach 81 characters.
      if (random_.Chance(8)) line.append(1 + random_.Below(3), ' ');
      out += line;
      EndLine(out);
      line.assign(flow, gapEnd, wordEnd - gapEnd);
    } else {
      // On an empty or indent-only line the gap is skipped, so no line starts with a space after
      // its indent.
      line.append(flow, lineHasWord ? p : gapEnd, wordEnd - (lineHasWord ? p : gapEnd));
    }
    p = wordEnd;
  }
  // The last line never gets trailing spaces; it is often short, which is what marks a paragraph's
  // end when no empty line follows.
  out += line;
  EndLine(out);
}

// A list of short lines, sometimes introduced by a short line ending in a colon.
void TextGenerator::AppendList(std::string& out) {
  if (random_.Chance(60)) {
    std::string intro;
    AppendCapitalised(intro, PickWord());
    // The limit is drawn again at each test, from 20 to 34, so the intro can end a word past 34.
    while (intro.size() < 20 + random_.Below(15)) {
      intro += ' ';
      intro += PickWord();
    }
    out += intro;
    out += ':';
    EndLine(out);
  }
  const char* marker = LIST_MARKERS[random_.Below(LIST_MARKER_COUNT)];
  // 2 to 8 items, all sharing the one marker.
  uint32_t items = 2 + random_.Below(7);
  for (uint32_t i = 0; i < items; ++i) {
    std::string item = marker;
    uint32_t words = 1 + random_.Below(5);
    for (uint32_t w = 0; w < words; ++w) {
      const char* word = PickWord();
      // The first word is always placed, because marker and word are far below 46; a later word
      // that would overflow ends the item.
      if (item.size() + 1 + std::strlen(word) > SHORT_LINE_LIMIT - 3) break;
      if (w > 0) item += ' ';
      item += word;
    }
    // 5% of items get 1 or 2 trailing spaces, at most 48 characters in all.
    if (random_.Chance(5)) item.append(1 + random_.Below(2), ' ');
    out += item;
    EndLine(out);
  }
}

void TextGenerator::AppendHeading(std::string& out) {
  std::string heading;
  // 1 to 4 words, stopping at the first one that would take the heading past 40 characters.
  uint32_t words = 1 + random_.Below(4);
  for (uint32_t w = 0; w < words; ++w) {
    const char* word = PickWord();
    if (heading.size() + 1 + std::strlen(word) > 40) break;
    if (w > 0) heading += ' ';
    AppendUpper(heading, word);
  }
  out += heading;
  EndLine(out);
}
