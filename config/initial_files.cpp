/*
 * Supplies the text that a new game's data files start with. Each function returns a whole file as
 * a string and writes nothing itself, leaving that to its caller. The records have no labels or
 * separators: a value is known by its line's place, so the order and number of lines are the
 * format. All of them build their lines through lines(), which gives every one a CR LF end.
 */
#include "config/initial_files.h"

#include <string>
#include <vector>

#include "game/data/tables.h"

namespace dv::config {

namespace {

// One miracle as initial_miracles() writes it: the name and then the three numbers, in the order
// of these fields. The numbers are signed, because some miracles have a negative defense, down to
// -12.
struct FirstMiracle {
  const char* name;
  int power;
  int defense;
  int efficiency;
};

// Up to miracle 24 the odd ones defend better than they strike and the even
// ones the other way round; efficiency never falls.
constexpr FirstMiracle kMiracles[25] = {
    {"Spread Word of Thy Name", 0, 1, 1},
    {"Cause Bad Weather", 1, 0, 2},
    {"Make Women Bear Children", 0, 2, 2},
    {"Cause Crops to Fail", 3, 0, 3},
    {"Send a Subtle Sign", 0, 4, 3},
    {"Create Earthquake", 5, 1, 4},
    {"Bless Thy Followers With Prosperity", 0, 5, 5},
    {"Send Followers to War", 8, -1, 7},
    {"Implant Fear Into the Hearts of Men", 0, 8, 9},
    {"Strike Sinners With Lightning", 9, 2, 11},
    {"Heal the Masses", 0, 12, 13},
    {"Send Stampedes Through Villages", 11, 0, 14},
    {"Send Angels Down from the Heavens", 2, 12, 15},
    {"Turn Massive Farmlands Into Wastelands", 13, 0, 17},
    {"Inspire the Rise of an Empire", 3, 14, 19},
    {"Spread Plagues Throughout the Lands", 15, 0, 20},
    {"Ressurrect the Dead", 4, 17, 22},
    {"Cause Other God's Followers to Lose Faith", 20, 5, 23},
    {"Speak Unto the Masses in Thy True Voice", 6, 22, 25},
    {"Cause the Seas to Turn to Blood", 24, -3, 28},
    {"Present Thy Holy Offspring Unto the Earth", 8, 26, 30},
    {"Flood the Earth", 29, -6, 33},
    {"Present Thyself Unto the Mortal World", 12, 32, 35},
    {"Turn the Earth Into a Ravaging Inferno", 35, -12, 40},
    {"Declare Thy Aggressor a False God!", 50, 25, 50},
};

// The lines of each story after its empty first line.
const std::vector<std::vector<const char*>> kStories = {
    {"     You make it known throughout the lands that you exist, and your name is",
     "whispered from village to village.  A few skeptics, grumbling all the way,",
     "reluctantly convert to your faith.  It is a humble start; perhaps more such",
     "miracles will get you somewhere."},
    {"     You raise your voice in a mighty chant as thunder, lightning, rain and",
     "hail plague mankind for days on end.  Now you wait and watch to see who will",
     "be converted by your fury."},
    {"     You let the women of the world bear children in great numbers, and you",
     "hope that mankind will rejoice in your name."},
    {"     Clouds of locusts and flocks of crows descend on the fields and destroy",
     "the crops for miles around.  Hungry men look up at the empty skies and begin",
     "to lose faith in their gods."},
    {"     You send subtle signs to prove your existence: a voice on the wind, a",
     "star that moves at night.  Most men refuse to see them, but a few are swayed",
     "and turn to you."},
    {"     Angered by the stubbornness of men, you shake the ground beneath their",
     "feet.  A great earthquake topples villages all over the globe, and the",
     "survivors tremble at your name."},
    {"     You bless your followers with prosperity.  Their herds multiply, their",
     "harvests overflow, and they grow strong, wealthy and numerous under your",
     "watchful eye."},
    {"     You send your followers to war.  For long years they fight against the",
     "followers of your sworn adversary, and the battlefields run red in your", "name."},
    {"     You reach into the hearts of men and plant a cold seed of fear in each.",
     "They lie awake at night, they jump at every shadow, and they dread the",
     "coming of the dawn.  Now they know, without a doubt, that you are a true",
     "god, and they whisper your name with trembling lips."},
    {"     Dark clouds gather over the cities of the wicked.  With bolts of",
     "lightning you strike the sinners dead where they stand, and the rest fall to",
     "their knees."},
    {"     You walk among the crippled and the diseased and make them whole again.",
     "The lame walk and the blind see, and the healed show you more respect than",
     "ever before."},
    {"     You drive great herds of wild animals into a frenzy.  Stampedes run",
     "through the villages, so that the people lose faith in their old gods and",
     "turn to you for protection."},
    {"     Your angels come down from the heavens as a shining light.  They work",
     "side by side with your churches, and the people marvel at the glory of your",
     "messengers."},
    {"     Fires sweep the fields and floods wash away the soil, until the massive",
     "farmlands are nothing but desert.  The followers of false faiths, starving",
     "and desperate, come to you."},
    {"     You inspire one small nation to rise up in your name.  It becomes a",
     "mighty military empire, and its armies gain you followers by force wherever",
     "they march."},
    {"     You spread plagues throughout the lands.  Sickness creeps from town to",
     "town and from house to house, and those who survive it beg for your mercy",
     "and swear to serve you."},
    {"     You reach into the realm of the dead and send a few of them back to",
     "their loved ones.  The tearful reunions are told of in every land, and many",
     "come to worship you."},
    {"     You no longer need priests or prophets.  You now speak to any man",
     "directly through his heart, no matter which god he belongs to, and many", "listen."},
    {"     You have grown tired of waiting and take matters into your own hands.",
     "With a voice like thunder you proclaim to the whole earth:", "",
     "        'I am the beginning and the end!'", ""},
    {"     You hurl the blood of your enemy's followers into the seas, and the",
     "waters turn a deep red from shore to shore.  Terrified, men rush to your",
     "churches in fear."},
    {"     You present your holy offspring unto the earth.  Your son walks among",
     "the people, performs wonders and speaks your word, converting them by the", "thousands."},
    {"     You open the floodgates of the heavens and flood the earth, to start",
     "the world over again.  As the waters rise, you keep what followers you can",
     "safe from the deluge."},
    {"     You come down to the earth in a form that men can understand.  They",
     "see you with their own eyes and hear you with their own ears, and they",
     "follow you everywhere."},
    {"     You turn the battlefield into a ravaging inferno.  The flames rise to",
     "the sky and consume most of your enemy's followers, leaving only ash and", "silence."},
    {"     Before all the world you declare your aggressor a false god.  His",
     "temples crumble, his priests fall silent, and you watch as his followers", "disperse."},
};

// Ends every string with CR LF, the last one too, so results can be joined without a separator. An
// empty string still makes a line of its own, which the callers use for blank fields and blank
// lines.
std::string lines(std::initializer_list<std::string> ls) {
  std::string out;
  for (const std::string& l : ls) out += l + "\r\n";
  return out;
}

}  // namespace

// Builds one placeholder message of seven lines: the sender, the receiver and five lines of text.
// The count matters, because nothing in the text marks where a message ends.
std::string initial_messages() {
  std::string out = lines({kPlaceholderFrom, kPlaceholderTo});
  for (int i = 0; i < 5; ++i) out += lines({kPlaceholderLine});
  return out;
}

std::string initial_miracles() {
  std::string out;
  // The table's size is fixed at 25, so a row taken out without a replacement would still compile
  // and leave a null name at the end, which cannot be turned into a std::string.
  for (const FirstMiracle& m : kMiracles)
    out += lines({m.name, std::to_string(m.power), std::to_string(m.defense),
                  std::to_string(m.efficiency)});
  return out;
}

// Builds a single record of 13 lines for the player the game begins with. The ninth value is empty
// on purpose: it still takes up its line, and without it "Blind Masses" and the three numbers
// after it would each move up by one. The numbers are given as text because lines() takes strings.
std::string initial_players() {
  return lines({"The Immortal", game::kPlaceholderPlayer, "1000000", "10", "10", "10", "None",
                "None", "", "Blind Masses", "100", "100", "100"});
}

// Returns the story of miracle n, counted from 1 to 25 in the order of kMiracles, so the two
// tables must be kept in step. kStories is filled when the program starts, so this must not be
// called while another source file's global objects are still being set up.
std::string miracle_story(int n) {
  // The empty first line belongs to every story and is added here, not stored in the table. Story
  // 2 has three lines in the table and so comes out as four.
  std::string out = "\r\n";
  // Miracle 1 is at index 0. at() checks the range: 26 gives index 25 and throws
  // std::out_of_range, and so does 0, whose -1 becomes a huge size_t. Empty entries inside a
  // story, as in number 19, come out as blank lines.
  for (const char* l : kStories.at(static_cast<size_t>(n - 1))) out += lines({l});
  return out;
}

}  // namespace dv::config
