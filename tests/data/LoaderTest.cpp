/*
 * Tests reading texts from the asset pack and fetching them again from a development server. A
 * Reader asks Loader for its file and registers its load function; reloadAll then starts one
 * request per file, and Loader::update carries the requests on until isLoading turns false. By
 * then the fetched texts are in place, the registered readers have run again and the completion
 * hook has been called. FakeHttpServer plays the server on its own thread, and the number of
 * connections it is given has to match the requests a test makes, or joining it waits for its
 * timeout. Loader is used through static calls, so its server, errors and readers carry over from
 * one step of a test to the next.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/HandlerKey.h"
#include "core/Trace.h"
#include "data/FakeHttpServer.h"
#include "data/Loader.h"
#include "data/Reloader.h"
#include "data/UrlLoader.h"
#include "media/Art.h"
#include "media/loc/ReloadFunc.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"

using data::Loader;
using data::Reloader;
using data::UrlLoader;

namespace {

// An HTTP answer with the given status line and body.
std::string answer(const std::string& status, const std::string& body) {
  // The length counts bytes, not characters: a check mark in UTF-8 adds 3. A wrong count would
  // make the loader cut the body or report it as short.
  return "HTTP/1.0 " + status +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The file path a request asks for, as sent (still encoded).
std::string requestedFile(const std::string& request) {
  const std::string key = "filename=";
  const size_t start = request.find(key);
  if (start == std::string::npos) return "";
  // The path ends at the first space, the one before the HTTP version. This works because a space
  // inside the path is sent as %20, so "filename=/dev/my%20game/a HTTP/1.0" yields
  // "/dev/my%20game/a".
  const size_t end = request.find(' ', start);
  return request.substr(start + key.size(), end - start - key.size());
}

// A data reader: reads its file through the loader with its load function
// and keeps what it read, as the game's readers do.
struct Reader {
  // The callback captures this object's address, so a Reader must stay where it is for as long as
  // a reload may call it.
  explicit Reader(std::string path) : path(std::move(path)) {}
  void load() {
    ++loads;
    // Once true it stays true, so a single run during a reload is still visible when the test
    // checks at the end.
    loadingSeen = loadingSeen || Loader::isLoading();
    // The text is stored before the check below can throw, so a reader that fails still shows
    // which text it was given. The body "throw" is how a test makes a reader fail.
    text = Loader::getText(path, callback());
    if (text == "throw") throw std::runtime_error("Bad line 1 of " + path);
  }
  loc::ReloadFunc callback() {
    // The key is made from the object and a name, so registering again from the same Reader is
    // recognised as the same callback, although the lambda is a new one each time.
    return loc::ReloadFunc(HandlerKey(this, "load"), [this] { load(); });
  }
  std::string path;
  std::string text;
  int loads = 0;
  bool loadingSeen = false;
};

// Loads a pack of three files before each test. Their texts begin with "asset" while the fake
// servers answer with other words, so a check on a text also tells where it came from.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Trace::enabled = false;
    Art::loadBytes(Art::pack({{"assets/data/Paths.xml", bytesOf("asset paths")},
                              {"assets/data/Errors.txt", bytesOf("asset errors")},
                              {"assets/data/NamesM.txt", bytesOf("asset names")}}),
                   "test pack");
  }

  // Runs the requests to their end; the requests' own timeout bounds it.
  static void finish() {
    while (Loader::isLoading()) Loader::update(50);
  }
};

TEST_F(LoaderTest, ReadersOfOneFileShareItsReloaderAndRegisterOnce) {
  Reader first("assets/data/Paths.xml");
  Reader second("assets/data/Paths.xml");
  first.load();
  second.load();
  first.load();
  EXPECT_EQ(first.text, "asset paths");
  EXPECT_EQ(second.text, "asset paths");
  // Reloaders are kept by file path, so two readers of one path make one entry.
  ASSERT_EQ(Loader::getReloaders().size(), 1u);
  const Reloader& reloader = *Loader::getReloaders().at("assets/data/Paths.xml");
  // Three loads leave two callbacks: the second load of the first reader carries a key that is
  // already registered.
  EXPECT_EQ(reloader.reloadCallbacks.size(), 2u);
  EXPECT_FALSE(reloader.isLoading());
  // Nothing has been fetched, so there is no loaded text and the pack's text is what readers get.
  EXPECT_EQ(reloader.loadedText, std::nullopt);
  // Without a callback nothing is registered; a missing file is the asset
  // pack's error.
  EXPECT_EQ(Loader::getText("assets/data/Paths.xml"), "asset paths");
  EXPECT_EQ(reloader.reloadCallbacks.size(), 2u);
  EXPECT_EQ(errorOf([] { Loader::getText("assets/data/Missing.txt"); }),
            "Art item not found: assets/data/Missing.txt");
}

TEST_F(LoaderTest, ReloadIsOffUntilAServerOnThisMachineIsSet) {
  Reader reader("assets/data/Paths.xml");
  reader.load();
  int completions = 0;
  Loader::whenReloadComplete = [&] { ++completions; };
  EXPECT_FALSE(Loader::isDevelopmentServerSet());
  // Without a server the call starts no request and runs no reader or completion hook; it only
  // leaves an error to read.
  EXPECT_EQ(Loader::reloadAll(), 0u);
  EXPECT_EQ(Loader::getErrors(),
            std::vector<std::string>{"Development reload is off: no development server is set"});
  EXPECT_FALSE(Loader::isLoading());

  // The host has to match as a whole, so a longer name that merely begins with the loopback
  // address is refused, and so is the name localhost. A port must be a plain number from 1 to
  // 65535, which rules out 0, 99999 and 80x. User names, queries, fragments, spaces and other
  // schemes are refused as well.
  const char* refused[] = {
      "http://192.168.1.5:8000",
      "http://localhost:8000",
      "https://127.0.0.1:8000",
      "http://127.0.0.1.example.com/",
      "http://user@127.0.0.1/",
      "http://127.0.0.1:0",
      "http://127.0.0.1:99999",
      "http://127.0.0.1:80x",
      "http://127.0.0.1:",
      "http://[::2]:80",
      "http://[::1",
      "http://127.0.0.1:8000/a b",
      "http://127.0.0.1/?x=1",
      "http://127.0.0.1/#top",
      "ftp://127.0.0.1",
      "",
      "127.0.0.1:8000",
  };
  for (const char* url : refused) {
    EXPECT_EQ(
        errorOf([&] { Loader::setDevelopmentServer(url, "/dev"); }),
        std::string("Development server must be an http address on this machine (127.0.0.1 or [::1]): ") +
            url);
    EXPECT_FALSE(Loader::isDevelopmentServerSet()) << url;
  }
  const struct {
    const char* url;
    const char* host;
    uint16_t port;
    const char* basePath;
  } accepted[] = {
      {"http://127.0.0.1", "127.0.0.1", 80, ""},
      {"HTTP://127.0.0.1:8000/", "127.0.0.1", 8000, ""},
      {"http://127.0.0.1:8000/dev/tools/", "127.0.0.1", 8000, "/dev/tools"},
      {"http://[::1]:9000", "::1", 9000, ""},
  };
  for (const auto& a : accepted) {
    const UrlLoader::Address address = UrlLoader::parseBaseUrl(a.url);
    EXPECT_EQ(address.host, a.host) << a.url;
    EXPECT_EQ(address.port, a.port) << a.url;
    EXPECT_EQ(address.basePath, a.basePath) << a.url;
  }
  Loader::setDevelopmentServer("http://127.0.0.1:8000", "/dev");
  EXPECT_TRUE(Loader::isDevelopmentServerSet());
  // A refused address leaves the working one in place.
  EXPECT_NE(errorOf([] { Loader::setDevelopmentServer("http://10.0.0.1:8000", "/dev"); }), "");
  EXPECT_TRUE(Loader::isDevelopmentServerSet());
  Loader::disableDevelopmentServer();
  EXPECT_FALSE(Loader::isDevelopmentServerSet());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(reader.loads, 1);
}

TEST_F(LoaderTest, FilePathsAreTheProjectsWithAssetsCapitalisedAndEncoded) {
  const struct {
    const char* project;
    const char* asset;
    const char* path;
    const char* target;
  } cases[] = {
      {"/home/dev/game", "assets/data/Paths.xml", "/home/dev/game/Assets/data/Paths.xml",
       "/savefile/loadfile.php?filename=/home/dev/game/Assets/data/Paths.xml"},
      {"/srv/assets/game/", "assets/data/Paths.xml", "/srv/Assets/game/Assets/data/Paths.xml",
       "/savefile/loadfile.php?filename=/srv/Assets/game/Assets/data/Paths.xml"},
      {"C:/work/my game&co+#1?", "assets/data/NamesM.txt", "C:/work/my game&co+#1?/Assets/data/NamesM.txt",
       "/savefile/loadfile.php?filename=C%3A/work/my%20game%26co%2B%231%3F/Assets/data/NamesM.txt"},
      {"/x\r\nHost: evil", "assets/a.txt", "/x\r\nHost: evil/Assets/a.txt",
       "/savefile/loadfile.php?filename=/x%0D%0AHost%3A%20evil/Assets/a.txt"},
      {"/d\xC3\xA9v", "assets/x", "/d\xC3\xA9v/Assets/x",
       "/savefile/loadfile.php?filename=/d%C3%A9v/Assets/x"},
      {"", "assets/data/Errors.txt", "assets/data/Errors.txt",
       "/savefile/loadfile.php?filename=assets/data/Errors.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Reloader::makeFilePath(c.project, c.asset), c.path) << c.project;
    Reloader::Source source;
    source.projectFolder = c.project;
    EXPECT_EQ(Reloader::makeRequestTarget(source, c.asset), c.target) << c.project;
  }
  Reloader::Source prefixed;
  prefixed.server.basePath = "/tools";
  prefixed.projectFolder = "/p";
  // The server's base path goes in front of the script path and is not part of the file name.
  EXPECT_EQ(Reloader::makeRequestTarget(prefixed, "assets/a"),
            "/tools/savefile/loadfile.php?filename=/p/Assets/a");
  // Letters, digits, - . _ ~ and / pass unchanged. The percent sign is itself encoded, so encoding
  // a text twice would change it twice.
  EXPECT_EQ(UrlLoader::percentEncode("AZaz09-._~/ %"), "AZaz09-._~/%20%25");
}

TEST_F(LoaderTest, ReloadReplacesTheTextsAndRunsTheReadersAfterTheLastAnswer) {
  Reader paths("assets/data/Paths.xml");
  Reader pathsAgain("assets/data/Paths.xml");
  Reader errors("assets/data/Errors.txt");
  Reader names("assets/data/NamesM.txt");
  for (Reader* r : {&paths, &pathsAgain, &errors, &names}) r->load();

  // Nothing read yet: nothing to fetch and no completion.
  Loader::reset();
  // The reset has just dropped the readers registered above, so no connection to this port is
  // attempted.
  Loader::setDevelopmentServer("http://127.0.0.1:1", "/dev");
  int completions = 0;
  Loader::whenReloadComplete = [&] { ++completions; };
  EXPECT_EQ(Loader::reloadAll(), 0u);
  Loader::update();
  EXPECT_EQ(completions, 0);
  // Loading again registers the four readers anew after the reset; this is the second of the three
  // loads counted below.
  for (Reader* r : {&paths, &pathsAgain, &errors, &names}) r->load();

  FakeHttpServer server(
      [](const std::string& request) {
        // The answer repeats the path as it was sent, so each reader's text shows which request it
        // came from. The check mark tests that bytes beyond ASCII arrive unchanged.
        return answer("200 OK", "fetched " + requestedFile(request) + " \xE2\x9C\x93");
      },
      3);
  Loader::setDevelopmentServer("http://127.0.0.1:" + std::to_string(server.port()) + "/", "/home/dev/my game",
                               10000);
  std::vector<std::string> order;
  Loader::whenReloadComplete = [&] {
    ++completions;
    order.push_back("complete with " + paths.text);
  };
  // Four readers share three files, so three requests go out, one for each connection the server
  // serves.
  EXPECT_EQ(Loader::reloadAll(), 3u);
  // The server may already be answering on its own thread, but the reload counts as running until
  // update has dealt with the answers.
  EXPECT_TRUE(Loader::isLoading());
  // While loading, the old texts are served.
  EXPECT_EQ(Loader::getText("assets/data/Paths.xml"), "asset paths");
  finish();
  // Joining first makes the list of requests final; the port number can still be read afterwards.
  server.join();

  const std::string port = std::to_string(server.port());
  std::vector<std::string> requests = server.requests();
  // The order in which the connections reach the server is not fixed, so the requests are sorted
  // before they are compared.
  std::sort(requests.begin(), requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{
                          "GET /savefile/loadfile.php?filename=/home/dev/my%20game/Assets/data/Errors.txt "
                          "HTTP/1.0\r\nHost: 127.0.0.1:" +
                              port + "\r\nConnection: close\r\n\r\n",
                          "GET /savefile/loadfile.php?filename=/home/dev/my%20game/Assets/data/NamesM.txt "
                          "HTTP/1.0\r\nHost: 127.0.0.1:" +
                              port + "\r\nConnection: close\r\n\r\n",
                          "GET /savefile/loadfile.php?filename=/home/dev/my%20game/Assets/data/Paths.xml "
                          "HTTP/1.0\r\nHost: 127.0.0.1:" +
                              port + "\r\nConnection: close\r\n\r\n",
                      }));
  EXPECT_EQ(Loader::getErrors(), std::vector<std::string>{});
  EXPECT_EQ(paths.text, "fetched /home/dev/my%20game/Assets/data/Paths.xml \xE2\x9C\x93");
  EXPECT_EQ(pathsAgain.text, paths.text);
  EXPECT_EQ(errors.text, "fetched /home/dev/my%20game/Assets/data/Errors.txt \xE2\x9C\x93");
  EXPECT_EQ(names.text, "fetched /home/dev/my%20game/Assets/data/NamesM.txt \xE2\x9C\x93");
  // Each reader ran once more, after every answer was in.
  for (Reader* r : {&paths, &pathsAgain, &errors, &names}) {
    // One load before the reset, one after it and one by the reload make 3. The two readers of one
    // file each ran once, not once per file fetched.
    EXPECT_EQ(r->loads, 3) << r->path;
    // The readers run when loading is already over, so a reader that asks isLoading does not take
    // the new text for an old one.
    EXPECT_FALSE(r->loadingSeen) << r->path;
  }
  // The hook recorded the fetched text, which shows that it runs once and after the readers.
  EXPECT_EQ(order, std::vector<std::string>{"complete with " + paths.text});
  // The fetched text stays with the loader and is served to later callers in place of the pack's.
  EXPECT_EQ(Loader::getText("assets/data/Errors.txt"), errors.text);
  // Running the readers went through getText with their callbacks again, and the same keys added
  // nothing.
  EXPECT_EQ(Loader::getReloaders().at("assets/data/Paths.xml")->reloadCallbacks.size(), 2u);
}

TEST_F(LoaderTest, AFailedRequestIsReportedAndTheNextReloadWorks) {
  Reader paths("assets/data/Paths.xml");
  Reader errors("assets/data/Errors.txt");
  Reader names("assets/data/NamesM.txt");
  for (Reader* r : {&paths, &errors, &names}) r->load();
  int completions = 0;
  Loader::whenReloadComplete = [&] { ++completions; };

  // Each file goes wrong in its own way: one is fetched well but its reader throws, one gets an
  // error status, and one gets an answer that is not HTTP.
  const std::map<std::string, std::string> answers = {
      {"/dev/Assets/data/Paths.xml", answer("200 OK", "throw")},
      {"/dev/Assets/data/Errors.txt", answer("404 Not Found", "no such file")},
      {"/dev/Assets/data/NamesM.txt", ""},
  };
  {
    // The table must hold every path that is asked for: at throws on an unknown one, and an
    // exception leaving the server's thread would end the whole test program.
    FakeHttpServer server([&](const std::string& request) { return answers.at(requestedFile(request)); }, 3);
    Loader::setDevelopmentServer("http://127.0.0.1:" + std::to_string(server.port()), "/dev", 10000);
    EXPECT_EQ(Loader::reloadAll(), 3u);
    finish();
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port()) +
                             "/savefile/loadfile.php?filename=/dev/Assets/data/";
    // The reader's failure comes last because readers run only after every request has ended.
    // Messages for requests name the full address, those for readers the file.
    EXPECT_EQ(Loader::getErrors(),
              (std::vector<std::string>{
                  "Development reload of assets/data/Errors.txt failed: Request to " + base +
                      "Errors.txt failed: HTTP status 404 Not Found",
                  "Development reload of assets/data/NamesM.txt failed: Request to " + base +
                      "NamesM.txt failed: the answer is not an HTTP response",
                  "Reloading assets/data/Paths.xml failed: Bad line 1 of assets/data/Paths.xml",
              }));
  }
  // The failed files keep their texts; every reader still ran, and the
  // reload completed.
  EXPECT_EQ(errors.text, "asset errors");
  EXPECT_EQ(names.text, "asset names");
  EXPECT_EQ(paths.text, "throw");
  // One load at the start and one by the reload make 2, also for the readers whose files could not
  // be fetched.
  for (Reader* r : {&paths, &errors, &names}) EXPECT_EQ(r->loads, 2) << r->path;
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Loader::isLoading());

  // No server at all.
  Loader::setDevelopmentServer("http://127.0.0.1:" + std::to_string(FakeHttpServer::closedPort()), "/dev",
                               10000);
  EXPECT_EQ(Loader::reloadAll(), 3u);
  finish();
  // Every request fails; the readers still run on the texts they had, so
  // the one that cannot read its text says so again.
  ASSERT_EQ(Loader::getErrors().size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(Loader::getErrors()[i].find("failed: Connection refused"), std::string::npos)
        << Loader::getErrors()[i];
  }
  EXPECT_EQ(Loader::getErrors()[3],
            "Reloading assets/data/Paths.xml failed: Bad line 1 of assets/data/Paths.xml");
  // A reload in which every request failed still counts as complete, so the hook is called a
  // second time.
  EXPECT_EQ(completions, 2);

  // The next try fetches everything.
  FakeHttpServer server(
      [](const std::string& request) { return answer("200 OK", "ok " + requestedFile(request)); }, 3);
  Loader::setDevelopmentServer("http://127.0.0.1:" + std::to_string(server.port()), "/dev", 10000);
  EXPECT_EQ(Loader::reloadAll(), 3u);
  finish();
  // The four errors of the last round are gone: the list holds what the latest reload reported.
  EXPECT_EQ(Loader::getErrors(), std::vector<std::string>{});
  EXPECT_EQ(errors.text, "ok /dev/Assets/data/Errors.txt");
  EXPECT_EQ(names.text, "ok /dev/Assets/data/NamesM.txt");
  EXPECT_EQ(paths.text, "ok /dev/Assets/data/Paths.xml");
  EXPECT_EQ(completions, 3);
}

TEST_F(LoaderTest, AnswersAreCheckedBeforeTheyReplaceAText) {
  const struct {
    std::string answer;
    std::string result;  // the text, or the end of the error
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\nplain until the end", "plain until the end"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nfive and more", "five "},
      {"HTTP/1.0 200 OK\r\ncontent-length:  0 \r\n\r\n", ""},
      {"HTTP/1.0 200 OK\n\nbare line ends", "bare line ends"},
      {"HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nshort", "the answer was cut short (5 of 50 bytes)"},
      {"HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\nx", "the answer's length \"many\" is not a number"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       "the answer's transfer encoding \"chunked\" is not supported"},
      {"HTTP/1.0 500 Internal Server Error\r\n\r\n", "HTTP status 500 Internal Server Error"},
      {"SSH-2.0-OpenSSH\r\n\r\n", "the answer is not an HTTP response"},
      {"HTTP/1.0 200 OK", "the answer is not an HTTP response"},
  };
  Reader reader("assets/data/Paths.xml");
  reader.load();
  for (const auto& c : cases) {
    // Every case gets a server for one connection; its destructor joins the thread at the end of
    // the pass, before the case it refers to goes away.
    FakeHttpServer server([&](const std::string&) { return c.answer; }, 1);
    Loader::setDevelopmentServer("http://127.0.0.1:" + std::to_string(server.port()), "/dev", 10000);
    Loader::reloadAll();
    finish();
    const std::string result = Loader::getErrors().empty() ? reader.text : Loader::getErrors().front();
    // Only the end is compared, because an error begins with the file and the address, which holds
    // a changing port. The sizes are checked first, since the subtraction would wrap around for a
    // result shorter than the expected end.
    EXPECT_TRUE(result.size() >= c.result.size() &&
                result.compare(result.size() - c.result.size(), c.result.size(), c.result) == 0)
        << result << " | expected the end " << c.result;
  }
}

TEST_F(LoaderTest, ASecondReloadAbandonsTheFirst) {
  Reader reader("assets/data/Paths.xml");
  reader.load();
  int completions = 0;
  Loader::whenReloadComplete = [&] { ++completions; };
  // Declared before the server, so that it outlives the thread that counts in it.
  int served = 0;
  FakeHttpServer server(
      [&](const std::string& request) {
        ++served;
        // The abandoned connection still reaches the server and takes one of its two places, but
        // sends nothing. It raises the count to 1, so the request of the second reload is answered
        // with "answer 2".
        return request.empty() ? std::string() : answer("200 OK", "answer " + std::to_string(served));
      },
      2);
  Loader::setDevelopmentServer("http://127.0.0.1:" + std::to_string(server.port()), "/dev", 10000);
  EXPECT_EQ(Loader::reloadAll(), 1u);
  EXPECT_EQ(Loader::reloadAll(), 1u);
  finish();
  // The join comes before the requests are read, so both connections have been recorded.
  server.join();
  EXPECT_EQ(server.requests().front(), "");  // the abandoned request never went out
  EXPECT_EQ(reader.text, "answer 2");
  // The first load and the second reload make 2; the abandoned reload runs neither the reader nor
  // the completion hook.
  EXPECT_EQ(reader.loads, 2);
  EXPECT_EQ(completions, 1);
}

TEST_F(LoaderTest, TheIpv6LoopbackWorksToo) {
  // Held by a pointer so that the construction can fail inside the try block while the server
  // lives on after it.
  std::unique_ptr<FakeHttpServer> server;
  try {
    server = std::make_unique<FakeHttpServer>([](const std::string&) { return answer("200 OK", "over v6"); },
                                              1, true);
  } catch (const std::runtime_error&) {
    // The constructor throws when it cannot open or bind an IPv6 socket. That is a property of the
    // machine, so the test is skipped instead of failed.
    GTEST_SKIP() << "no IPv6 loopback here";
  }
  Reader reader("assets/data/Paths.xml");
  reader.load();
  // The brackets keep the colons of the address apart from the one before the port.
  Loader::setDevelopmentServer("http://[::1]:" + std::to_string(server->port()), "/dev", 10000);
  Loader::reloadAll();
  finish();
  EXPECT_EQ(Loader::getErrors(), std::vector<std::string>{});
  EXPECT_EQ(reader.text, "over v6");
}

}  // namespace
