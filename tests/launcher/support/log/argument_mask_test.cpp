#include "support/log/argument_mask.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

TEST(ArgumentMaskTest, FormItemsNamingASecretOrACodeLoseTheirValues) {
  struct Case {
    const char* name;
    const char* text;
    const char* expected;
  } cases[] = {
      {"no secret", "uid=42&sid=7", "uid=42&sid=7"},
      {"token, sign and code", "uid=42&token=T1&sign=ab%2B&code=C9", "uid=42&token=***&sign=***&code=***"},
      {"names without case", "SessionKey=s&AuthCode=c", "SessionKey=***&AuthCode=***"},
      {"a name holding a secret word", "qid=3&access_token=T0K&uid=7", "qid=3&access_token=***&uid=7"},
      {"the value after the first =", "token=a=b&x=1", "token=***&x=1"},
      {"a value that looks like a secret name is kept", "field=token", "field=token"},
      {"items without = and empty items kept", "token&&uid=1&", "token&&uid=1&"},
      {"an empty secret", "ticket=", "ticket=***"},
      {"empty text", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskFormSecrets(c.text), c.expected);
  }
}

// Whatever a partner writes before and after a secret's name, its value stays out of the log: the
// names the channels give (the other names mention a secret or a code) and how each channel's
// partner was seen to spell them.
TEST(ArgumentMaskTest, CommandLineSecretsLoseTheirValuesWhereverThePartnerPutThem) {
  struct Case {
    const char* name;
    const wchar_t* line;
    const wchar_t* expected;
  } cases[] = {
      {"no secret", L"dvLauncher.exe --winid=12 uid=42 /viewer_id=1 port:3",
       L"dvLauncher.exe --winid=12 uid=42 /viewer_id=1 port:3"},
      {"equals and colon forms", L"dvLauncher.exe --token=T1 key:K2 code=C3 --winid=12",
       L"dvLauncher.exe --token=*** key:*** code=*** --winid=12"},
      {"quoted, split by the Windows rules", L"\"C:\\Game Dir\\dvLauncher.exe\" \"pwd=a b\" --Ticket=\"x y\"",
       L"C:\\Game Dir\\dvLauncher.exe pwd=*** --Ticket=***"},
      {"a value holding the separator", L"app.exe key=a=b token:a:b", L"app.exe key=*** token:***"},
      {"a name in other case", L"app.exe KEY=S1 Key:S2 --FCEXT=S3 EXTRAINFO:S4",
       L"app.exe KEY=*** Key:*** --FCEXT=*** EXTRAINFO:***"},
      // No more of a name shows after its secret word.
      {"a longer name holding a secret word", L"app.exe keys=x key_id=y key2:z access_token=w",
       L"app.exe key*** key*** key*** access_token=***"},
      {"a name of several words", L"app.exe --my-game-token=S1 x.password=S2 extraInfo-:S3 --winid.x=4",
       L"app.exe --my-game-token=*** x.password=*** extraInfo*** --winid.x=4"},
      {"slashes and dashes for one another", L"app.exe //onetime_token=T1 --ONETIME_TOKEN=T2 -token=T3 /fcext=T4",
       L"app.exe //onetime_token=*** --ONETIME_TOKEN=*** -token=*** /fcext=***"},
      {"a separator of neither kind", L"app.exe auth_key;T5", L"app.exe auth_key***"},
      {"the value as the next entry", L"app.exe Key S4 uid=1 -auth_key T6", L"app.exe Key *** uid=1 -auth_key ***"},
      {"a name alone as the value of another", L"app.exe key key S5", L"app.exe key *** ***"},
      {"a name and separator as the value of another", L"app.exe key= -token: S6", L"app.exe key= *** ***"},
      {"a secret without a value at the end kept", L"dvLauncher.exe --token", L"dvLauncher.exe --token"},
      {"an empty value at the end kept", L"app.exe uid=1 key=", L"app.exe uid=1 key="},
      {"an entry ending in its separator takes the next as its value", L"app.exe key= extraInfo:", L"app.exe key= ***"},
      {"slashes and dashes only", L"app.exe // -- =", L"app.exe // -- ="},
      {"a query inside a value", L"dvLauncher.exe url=https://hall.test/?a=1&token=T4",
       L"dvLauncher.exe url=https://hall.test/?a=1&token=***"},
      {"a named secret inside a value", L"dvLauncher.exe xDravonDesktop:/flag=ONE",
       L"dvLauncher.exe xDravonDesktop:/flag=***"},
      {"a spaced name inside one entry", L"app.exe \"note token= T7\" \"key = T8\"", L"app.exe note token=*** ***"},
      {"a value of punctuation alone, and the entry after it", L"app.exe key= !@#$ uid=1", L"app.exe key= *** ***"},
      // Where the name ends cannot be told: masked from the end of the secret word, and the next
      // entry too, which may hold the value of a name that took all of its entry.
      {"joined by a dash", L"app.exe uid=1 auth_key-S1", L"app.exe uid=1 auth_key***"},
      {"joined by a dash, the next entry", L"app.exe --token-S1 --winid=12", L"app.exe --token*** ***"},
      {"joined by a dot", L"app.exe extraInfo.S1", L"app.exe extraInfo***"},
      {"joined without a mark", L"app.exe auth_keyS1 uid:1 extraInfoS2", L"app.exe auth_key*** *** extraInfo***"},
      {"joined without a mark, in capitals and percent-encoded", L"app.exe AUTH%5FKEYS1", L"app.exe AUTH%5FKEY***"},
      {"a padded value joined without a mark", L"app.exe --tokenQUJD== --winid=1", L"app.exe --token*** ***"},
      {"a value holding a slash and a plus joined without a mark, the next entry too",
       L"app.exe auth_keyAb/Cd+Ef uid:1", L"app.exe auth_key*** ***"},
      {"a secret word in the program's path", L"C:\\Monkeys\\dvLauncher.exe --winid=1", L"C:\\Monkey*** ***"},
      {"a dotted value joined without a mark", L"app.exe --tokeneyJhbGci.eyJzdWIi.SflKx", L"app.exe --token***"},
      {"an invisible mark inside the name", L"app.exe to\uFEFFken=S1 pa\u200Bssword:S2",
       L"app.exe to\uFEFFken=*** pa\u200Bssword:***"},
      {"full-width letters and marks", L"app.exe \uFF54\uFF4F\uFF4B\uFF45\uFF4E\uFF1DS1 \uFF2B\uFF25\uFF39S2",
       L"app.exe \uFF54\uFF4F\uFF4B\uFF45\uFF4E*** \uFF2B\uFF25\uFF39***"},
      // A name inside an entry, after any punctuation.
      {"a ticket in a page's query", L"app.exe --page=index.html?ticket=S1 --winid=12",
       L"app.exe --page=index.html?ticket=*** --winid=12"},
      {"a token in a path's query", L"app.exe --url=/login?token=S1", L"app.exe --url=/login?token=***"},
      {"a token after colons", L"app.exe --a:b:token=S1", L"app.exe --a:b:token=***"},
      {"after a semicolon, a comma, an ampersand", L"app.exe --x=1;token=S1 a=1,key:S2 a=1&sign=S3",
       L"app.exe --x=1;token=*** a=1,key:*** a=1&sign=***"},
      {"a query percent-encoded", L"app.exe --page=a.html%3Fto%6Ben%3DS1", L"app.exe --page=a.html%3Fto%6Ben***"},
      {"a name in a query whose value is the next entry", L"app.exe --url=/login?token S1",
       L"app.exe --url=/login?token ***"},
      // Nothing of a value left after the separator: the value is the next entry.
      {"a doubled separator", L"app.exe --token== S1 --winid=12", L"app.exe --token=*** *** --winid=12"},
      {"mixed separators", L"app.exe --token:= S1", L"app.exe --token:*** ***"},
      {"a separator and a comma", L"app.exe --token=, S1", L"app.exe --token=*** ***"},
      {"percent-encoded separators", L"app.exe --token%3D%3D S1 --TOKEN%3d%3d S2",
       L"app.exe --token*** *** --TOKEN*** ***"},
      {"separators percent-encoded twice", L"app.exe --token%253D%253D S1", L"app.exe --token*** ***"},
      // An entry of marks alone is hidden and leaves the value to the entry after it.
      {"a doubled separator alone", L"app.exe --token == S1", L"app.exe --token *** ***"},
      {"arrows, empty brackets, an underscore", L"app.exe token => S1 key () S2 sign _ S3 pwd+= S4",
       L"app.exe token *** *** key *** *** sign *** *** pwd*** ***"},
      {"dashes of other scripts", L"app.exe token=\u2013\u2014 S1 key \u2212\u2212 S2",
       L"app.exe token=*** *** key *** ***"},
      {"an empty entry between", L"app.exe --token= \"\" S1", L"app.exe --token=  ***"},
      {"quotes around an empty value", L"app.exe token=\\\"\\\" S1 \"key=''\" S2 sign=\u201C\u201D S3",
       L"app.exe token=*** *** key=*** *** sign=*** ***"},
      // DMM
      {"DMM: the token after its entry's separator", L"app.exe /viewer_id=1 /onetime_token= V1",
       L"app.exe /viewer_id=1 /onetime_token= ***"},
      {"DMM: a separator alone", L"app.exe /onetime_token = V1 /viewer_id=1",
       L"app.exe /onetime_token *** *** /viewer_id=1"},
      {"DMM: a backslash for the slash", L"app.exe \\onetime_token=V1", L"app.exe \\onetime_token=***"},
      {"DMM: percent-encoded", L"app.exe /onetime%5Ftoken=V1", L"app.exe /onetime%5Ftoken=***"},
      {"DMM: joined by a dash", L"app.exe /viewer_id=1 /onetime_token-V1", L"app.exe /viewer_id=1 /onetime_token***"},
      {"DMM: joined without a mark", L"app.exe /viewer_id=1 /onetime_tokenV1",
       L"app.exe /viewer_id=1 /onetime_token***"},
      {"DMM: a doubled separator", L"app.exe /viewer_id=1 /onetime_token== V1",
       L"app.exe /viewer_id=1 /onetime_token=*** ***"},
      // Swjoy
      {"Swjoy: tokens after their entries' separators", L"app.exe token= V1 -token: V2",
       L"app.exe token= *** -token: ***"},
      {"Swjoy: a separator alone", L"app.exe token = V1", L"app.exe token *** ***"},
      // 360 hall
      {"360: after the colon", L"app.exe auth_key: S uid:1", L"app.exe auth_key: *** uid:1"},
      {"360: = alone", L"app.exe auth_key = S", L"app.exe auth_key *** ***"},
      {"360: : alone", L"app.exe auth_key : S", L"app.exe auth_key *** ***"},
      {"360: in quotes of its own", L"app.exe \\\"auth_key:S\\\"", L"app.exe \"auth_key:***"},
      {"360: a leading blank or tab", L"app.exe \" auth_key:S\" \"\textraInfo:S\"",
       L"app.exe  auth_key:*** \textraInfo:***"},
      {"360: a backslash, a plus", L"app.exe \\auth_key:S +extraInfo:S", L"app.exe \\auth_key:*** +extraInfo:***"},
      {"360: a byte-order mark", L"app.exe \uFEFFauth_key:S", L"app.exe \uFEFFauth_key:***"},
      {"360: percent-encoded", L"app.exe auth%5Fkey:S", L"app.exe auth%5Fkey:***"},
      {"360: joined by a dash", L"app.exe auth_key-S uid:1", L"app.exe auth_key*** ***"},
      // Tencent lobby
      {"Tencent: the key after its entry's separator", L"app.exe id=1 key= S port=2", L"app.exe id=1 key= *** port=2"},
      {"Tencent: separators alone", L"app.exe key = S PFKEY : S", L"app.exe key *** *** PFKEY *** ***"},
      {"Tencent: percent-encoded", L"app.exe k%65y=S", L"app.exe k%65y=***"},
      {"Tencent: joined by a dash", L"app.exe key-S", L"app.exe key***"},
      // 2144 hall
      {"2144: the token after its entry's separator", L"app.exe --token= S --winid=1",
       L"app.exe --token= *** --winid=1"},
      {"2144: separators alone", L"app.exe --token = S --fcext : S", L"app.exe --token *** *** --fcext *** ***"},
      {"2144: percent-encoded", L"app.exe --to%6Ben=S", L"app.exe --to%6Ben=***"},
      {"2144: joined by a dash", L"app.exe --token-S --winid=1", L"app.exe --token*** ***"},
      // Web halls
      {"web halls: a flag after a slash", L"app.exe /uid=1/flag=S --winid=1", L"app.exe /uid=1/flag=*** --winid=1"},
      // A name read in one layer of decoding and gone from the next.
      {"a name gone from the last layer", L"app.exe --x=%251code%3DS1 --winid=1 --y=%252code=S2 --a=%252fcext=S3",
       L"app.exe --x=%251code*** *** --y=%252code=*** --a=%252fcext=***"},
      {"a name read in the second layer", L"app.exe %2574oken=S1", L"app.exe %2574oken=***"},
      // Still encoded after the last layer read: hidden from there, and the next entry too.
      {"a name encoded three times", L"app.exe --x=%252574oken S1 uid=1", L"app.exe --x=*** *** uid=1"},
      {"values nested deeply", L"app.exe --v=%25252541 S1 uid=1 --token %2525252541",
       L"app.exe --v=*** *** uid=1 --token ***"},
      // Marks that show nothing, encoded or not, on a list or not.
      {"an invisible mark between the word and a joined value", L"app.exe key\u200BS1:x token\uFEFFS2=x",
       L"app.exe key*** token***"},
      {"marks percent-encoded", L"app.exe to%E2%80%8Bken=S1 to%ADken=S2", L"app.exe to%E2%80%8Bken=*** to%ADken=***"},
      {"a full-width name encoded as UTF-8", L"app.exe %EF%BD%94%EF%BD%8F%EF%BD%8B%EF%BD%85%EF%BD%8E=S1",
       L"app.exe %EF%BD%94%EF%BD%8F%EF%BD%8B%EF%BD%85%EF%BD%8E=***"},
      {"marks of any kind inside a name",
       L"app.exe to\u200Eken=S1 to\u2063ken=S2 to\u034Fken=S3 to\u180Eken=S4 to\uFE0Fken=S5 to\U000E0020ken=S6 "
       L"to\u00A0ken=S7",
       L"app.exe to\u200Eken=*** to\u2063ken=*** to\u034Fken=*** to\u180Eken=*** to\uFE0Fken=*** to\U000E0020ken=*** "
       L"to\u00A0ken=***"},
      {"a full-width separator", L"app.exe token\uFF1AS1 uid=1", L"app.exe token*** uid=1"},
      // A dash joins a value that holds "=" or ":": masked from the word, the value plainly given.
      {"a dashed value holding a separator", L"app.exe --token-S1=def uid=1 auth_key-S2:x9",
       L"app.exe --token*** uid=1 auth_key***"},
      // Separators of any kind before a value in the next entry.
      {"separators off any list", L"app.exe --token |= S1 --password=?? S2 --token \uFE66\uFE66 S3 uid=1",
       L"app.exe --token *** *** --password=*** *** --token *** *** uid=1"},
      {"a name and a separator as the entry's last", L"app.exe --a=key=1,token= S1 uid=1",
       L"app.exe --a=key=*** *** uid=1"},
      {"a name whose value may follow", L"app.exe --token-value S1 --token_value S2 --token-S3 --winid=1",
       L"app.exe --token*** *** --token*** *** --token*** ***"},
      // An address keeps a password in its user part, whatever names it.
      {"an address's user part", L"app.exe --url=https://player:S1@host/p?x=1 \"u=ftp://S2@h\" uid=1",
       L"app.exe --url=https://***@host/p?x=1 u=ftp://***@h uid=1"},
      {"an address's user part percent-encoded", L"app.exe --url=https%3A%2F%2Fplayer%3AS1%40host%2Fp",
       L"app.exe --url=https%3A%2F%2F***%40host%2Fp"},
      {"an @ past the address's host", L"app.exe --url=https://host/p@x", L"app.exe --url=https://host/p@x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskCommandLineSecrets(c.line, {L"/onetime_token", L"extraInfo", L"--fcext", L"/flag"}), c.expected);
  }
}

TEST(ArgumentMaskTest, AddressesKeepTheirQueryNamesButNotTheirValues) {
  struct Case {
    const char* name;
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {"every value", L"url:https://h.test/a?access_token=T1&uid=42", L"url:https://h.test/a?access_token=***&uid=***"},
      {"an item without a name, an empty value", L"http://h/?T2&x=&&y=1", L"http://h/?***&x=&&y=***"},
      {"the fragment kept", L"https://h/p?code=C3#part", L"https://h/p?code=***#part"},
      {"ends at a blank, a quote or a closing comma", L"{\"u\":\"https://h/?k=V4\"} at https://h/?k=V5, then ?k=kept",
       L"{\"u\":\"https://h/?k=***\"} at https://h/?k=***, then ?k=kept"},
      {"a closing bracket after the address", L"login(https://h/?code=C6) done", L"login(https://h/?code=***) done"},
      {"several addresses", L"a://x?p=1 b://y/z?q=2&r=3", L"a://x?p=*** b://y/z?q=***&r=***"},
      {"a user part", L"at https://player:pw1@h.test/p?a=1 and ftp://u2@h, ok",
       L"at https://***@h.test/p?a=*** and ftp://***@h, ok"},
      {"an @ past the host, an empty user part", L"https://h/p@x https://@h/", L"https://h/p@x https://@h/"},
      {"no query", L"https://h.test/path, code 5", L"https://h.test/path, code 5"},
      {"a question mark after the address", L"https://h.test/ ?token=kept", L"https://h.test/ ?token=kept"},
      {"no address", L"plain ?a=1 text", L"plain ?a=1 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MaskUrlQueryValues(c.text), c.expected);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
