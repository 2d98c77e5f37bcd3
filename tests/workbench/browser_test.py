#!/usr/bin/env python3
"""The workbench in a real browser, as a user works with it: the drivers
page searched, a driver changed and saved, a reflex design opened from its
address, its QL changed and its graph kind switched, the graph following;
two designs kept and overlaid on the compare page; a driver's XLIN given
and the maximum-SPL graph appearing.  Screenshots land in the folder
given.

Usage: browser_test.py TARVEK SAMPLE_ARCHIVE_TOOL SCREENSHOT_FOLDER
"""
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from selenium import webdriver
from selenium.common.exceptions import (NoAlertPresentException, NoSuchElementException,
                                        StaleElementReferenceException)
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

TARVEK, SAMPLE_TOOL, SHOTS = sys.argv[1:4]
WAIT = 20  # seconds any one step may take

# A driver whose model is markup (as much as 20 characters hold): the pages
# must show it as text.
HOSTILE_MODEL = "<svg/onload=alert(1)"
HOSTILE = "code,model,DE,FS,QTS,RE,VAS\n9,%s,100,50,0.4,6,10\n" % HOSTILE_MODEL


class Workbench:
    """The server on a free loopback port over a sample archive."""

    def __init__(self, folder):
        self.archive = os.path.join(folder, "ALTOP")
        env = dict(os.environ, TARVEK_ARCHIVE=self.archive)
        subprocess.run([SAMPLE_TOOL, "--if-missing"], env=env, check=True, capture_output=True)
        self.process = subprocess.Popen([TARVEK, "serve", "--port", "0", "--archive", self.archive],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().strip()
        self.base, self.token = self.address.split("/?token=")

    def call(self, method, path, body=None):
        request = urllib.request.Request(self.base + path, method=method, data=body,
                                         headers={"X-Tarvek-Token": self.token})
        with urllib.request.urlopen(request) as answer:
            return answer.read().decode()

    def stop(self):
        """SIGTERM, as a service manager stops it: a clean end."""
        self.process.terminate()
        return self.process.wait(timeout=10)


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.server = Workbench(cls.folder.name)
        try:
            cls.server.call("POST", "/api/import", HOSTILE.encode())
            options = webdriver.ChromeOptions()
            for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                             "--window-size=1400,1000",
                             "--user-data-dir=" + os.path.join(cls.folder.name, "profile")):
                options.add_argument(argument)
            options.binary_location = os.environ.get("TVK_CHROMIUM", "/usr/bin/chromium")
            driver = os.environ.get("TVK_CHROMEDRIVER", "/usr/bin/chromedriver")
            cls.browser = webdriver.Chrome(service=Service(driver), options=options)
            os.makedirs(SHOTS, exist_ok=True)
        except BaseException:
            # No server is left behind by a start that failed half-way.
            cls.server.stop()
            cls.folder.cleanup()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        status = cls.server.stop()
        cls.folder.cleanup()
        if status != 0:
            raise AssertionError("tarvek serve ended with status %d on SIGTERM" % status)

    def wait(self, condition):
        # A graph drawn anew while it is being read is read again.
        return WebDriverWait(self.browser, WAIT, ignored_exceptions=(NoSuchElementException,
                                                                     StaleElementReferenceException)).until(
            lambda b: condition())

    def rows(self):
        return [r for r in self.browser.find_elements(By.CSS_SELECTOR, "#drivers tbody tr") if r.is_displayed()]

    def shot(self, name):
        self.browser.save_screenshot(os.path.join(SHOTS, name))

    def shot_whole(self, name):
        """A screenshot of the whole page, however long."""
        b = self.browser
        size = b.get_window_size()
        height = b.execute_script("return document.documentElement.scrollHeight")
        b.set_window_size(size["width"], max(size["height"], height + 260))
        self.shot(name)
        b.set_window_size(size["width"], size["height"])

    def results(self):
        """The results panel: each key's value as shown."""
        return {r.find_element(By.TAG_NAME, "th").text: r.find_element(By.TAG_NAME, "td").text
                for r in self.browser.find_elements(By.CSS_SELECTOR, "#results tr")}

    def curves(self):
        return self.browser.find_elements(By.CSS_SELECTOR, "#graph svg path.curve")

    def choose_graph(self, kind):
        Select(self.browser.find_element(By.ID, "graph-kind")).select_by_value(kind)

    def no_alert(self):
        try:
            self.browser.switch_to.alert
            self.fail("a script from the archive ran")
        except NoAlertPresentException:
            pass

    def test_1_drivers_searched_and_a_driver_saved(self):
        b = self.browser
        b.get(self.server.address)
        # The token goes from the address into a cookie, and out of the address.
        self.wait(lambda: "token" not in b.current_url)
        self.wait(lambda: len(self.rows()) == 6)
        self.shot("workbench-drivers.png")
        models = [r.find_elements(By.TAG_NAME, "td")[1].text for r in self.rows()]
        self.assertIn(HOSTILE_MODEL, models)
        self.assertEqual(b.find_elements(By.CSS_SELECTOR, "#drivers svg"), [])
        self.no_alert()

        search = b.find_element(By.ID, "search")
        search.send_keys("woofer 21")
        self.wait(lambda: len(self.rows()) == 1)
        self.rows()[0].find_element(By.TAG_NAME, "a").click()

        fs = self.wait(lambda: b.find_element(By.CSS_SELECTOR, "input[name=FS]"))
        self.assertEqual(fs.get_attribute("value"), "32")
        fs.clear()
        fs.send_keys("33.5")
        b.find_element(By.ID, "save").click()
        self.wait(lambda: b.find_element(By.ID, "message").text == "saved")
        self.shot("workbench-driver.png")
        self.assertEqual(json.loads(self.server.call("GET", "/api/drivers/3"))["FS"], 33.5)

    def test_2_a_reflex_design_follows_its_inputs(self):
        b = self.browser
        b.get(self.server.base + "/reflex?code=3&pmax=100&flm=30&align=B4")
        curves = self.curves
        self.wait(lambda: len(curves()) == 4)
        results = self.results()
        self.assertEqual(results["alignment"], "B4")
        self.assertEqual(results["QL"], "5")
        # The analyses beside the panel, labelled.
        self.assertEqual(results["VP_NOISE"], "yes")
        self.assertIn("\u00d7", results["BOX_INNER"])
        before = [c.get_attribute("d") for c in curves()]

        ql = b.find_element(By.NAME, "ql")
        ql.send_keys("10")
        self.wait(lambda: "ql=10" in b.current_url)
        self.wait(lambda: len(curves()) == 4 and [c.get_attribute("d") for c in curves()] != before)
        self.wait(lambda: self.results().get("QL") == "10")
        self.shot("workbench-reflex-ql10.png")

        # Another kind of graph: the plot of the same design, drawn anew.
        title = lambda: b.find_element(By.CSS_SELECTOR, "#graph svg title").get_attribute("textContent")
        level = b.find_element(By.CSS_SELECTOR, "#graph svg").get_attribute("innerHTML")
        self.choose_graph("port-speed")
        self.wait(lambda: "graph=port-speed" in b.current_url)
        self.wait(lambda: len(curves()) >= 1
                  and b.find_element(By.CSS_SELECTOR, "#graph svg").get_attribute("innerHTML") != level)
        self.assertIn("m/s", b.find_element(By.CSS_SELECTOR, "#graph svg").text)
        self.assertTrue(title())
        self.shot("workbench-reflex-port-speed.png")
        # The address keeps the graph: the design opens as it was left.
        b.get(b.current_url)
        self.wait(lambda: b.find_element(By.ID, "graph-kind").get_attribute("value") == "port-speed")
        self.wait(lambda: len(curves()) >= 1)

    def test_3_rows_are_checked_then_imported(self):
        b = self.browser
        b.get(self.server.base + "/import")
        text = self.wait(lambda: b.find_element(By.ID, "text"))
        text.send_keys("code,model,FS,QTS\n30,FROM THE PAGE,45,0.41\n30,TWICE,1,1\n")
        b.find_element(By.ID, "check").click()
        report = lambda: b.find_element(By.ID, "report").text
        self.wait(lambda: "upload:3: code" in report())
        self.assertFalse(b.find_element(By.ID, "apply").is_enabled())
        text.send_keys(Keys.CONTROL, "a")
        text.send_keys("code,model,FS,QTS\n30,FROM THE PAGE,45,0.41\n")
        b.find_element(By.ID, "check").click()
        self.wait(lambda: "would be imported" in report())
        b.find_element(By.ID, "apply").click()
        self.wait(lambda: "1 driver imported" in report())
        self.shot("workbench-import.png")
        self.assertEqual(json.loads(self.server.call("GET", "/api/drivers/30"))["model"], "FROM THE PAGE")

    def test_4_a_closed_box_from_its_address(self):
        b = self.browser
        b.get(self.server.base + "/closed?code=3&pmax=100&flm=30&vb=40")
        # The responses without and with absorbent, and their cone excursions.
        self.wait(lambda: len(b.find_elements(By.CSS_SELECTOR, "#graph svg path.curve")) == 4)
        self.wait(lambda: self.results().get("VB") == "40")
        self.assertIn("F3F_CURVE", self.results())
        self.shot("workbench-closed.png")

    def test_5_a_new_driver_from_its_data_sheet(self):
        b = self.browser
        b.get(self.server.base + "/")
        b.find_element(By.ID, "new-code").send_keys("50")
        b.find_element(By.ID, "new").click()
        self.wait(lambda: b.find_element(By.ID, "title").text == "New driver 50")
        b.find_element(By.ID, "model").send_keys("DAL DATA-SHEET")
        for name, value in (("FS", "35"), ("QTS", "0.38"), ("QES", "0.42"), ("RE", "6"), ("VAS", "60"), ("DE", "170")):
            field = b.find_element(By.CSS_SELECTOR, "input[name=%s]" % name)
            field.clear()
            field.send_keys(value)
        b.find_element(By.ID, "save").click()
        self.wait(lambda: b.find_element(By.ID, "message").text == "saved")
        stored = json.loads(self.server.call("GET", "/api/drivers/50"))
        self.assertEqual(stored["model"], "DAL DATA-SHEET")
        self.assertGreater(stored["CMS"], 0)  # completed as the data-sheet form completes it
        self.assertEqual(b.find_element(By.CSS_SELECTOR, "input[name=CMS]").get_attribute("value"), str(stored["CMS"]))

    def test_7_kept_designs_are_overlaid_on_the_compare_page(self):
        b = self.browser
        b.get(self.server.base + "/compare")
        b.execute_script("localStorage.clear()")
        for address, kept in (("/reflex?code=3&pmax=100&flm=30&align=B4", "design 1"),
                              ("/closed?code=3&pmax=100&flm=30&vb=40", "design 2")):
            b.get(self.server.base + address)
            self.wait(lambda: len(self.curves()) >= 2)
            b.find_element(By.ID, "keep").click()
            self.wait(lambda: kept in b.find_element(By.ID, "message").text)
        b.get(self.server.base + "/compare")
        self.wait(lambda: len(b.find_elements(By.CSS_SELECTOR, "#designs tbody tr")) == 2)
        svg = lambda: b.find_element(By.CSS_SELECTOR, "#graph svg").text
        # One graph, a legend naming each design by its place in the list.
        self.wait(lambda: len(self.curves()) >= 2 and "1: 3 B4" in svg() and "2: 3 closed" in svg())
        self.shot_whole("workbench-compare.png")
        self.choose_graph("impedance")
        self.wait(lambda: "ohm" in svg() and "1: 3 B4" in svg())
        # A design removed leaves the other alone in the graph, drawn as
        # the plot of one saved design is.
        b.find_element(By.CSS_SELECTOR, "button[aria-label='remove design 1']").click()
        self.wait(lambda: len(b.find_elements(By.CSS_SELECTOR, "#designs tbody tr")) == 1)
        self.wait(lambda: "Closed box" in svg() and "B4" not in svg() and len(self.curves()) >= 1)

    def test_7b_a_design_kept_by_the_earlier_workbench_is_still_drawn(self):
        # The earlier pages kept only their inputs.
        b = self.browser
        b.get(self.server.base + "/compare")
        b.execute_script("localStorage.setItem('tarvek-kept-designs', JSON.stringify("
                         "[{kind: 'reflex', query: 'code=3&pmax=100&flm=30&align=QB3', name: '3  OLD'}]))")
        b.get(self.server.base + "/compare")
        self.wait(lambda: len(b.find_elements(By.CSS_SELECTOR, "#designs tbody tr")) == 1)
        self.wait(lambda: len(self.curves()) >= 1)
        kept = json.loads(b.execute_script("return localStorage.getItem('tarvek-kept-designs')"))
        self.assertEqual(kept[0]["design"]["options"]["align"], "QB3")

    def test_8_a_drivers_xlin_brings_the_maximum_spl(self):
        b = self.browser
        b.get(self.server.base + "/reflex?code=4&pmax=150&flm=25&align=QB3&graph=max-spl")
        message = lambda: b.find_element(By.ID, "graph-message").text
        self.wait(lambda: "XLIN is not known" in message())
        self.assertEqual(self.curves(), [])
        self.assertNotIn("P_XLIN", self.results())

        b.get(self.server.base + "/drivers/4")
        xlin = self.wait(lambda: b.find_element(By.CSS_SELECTOR, "input[name=XLIN]"))
        self.assertEqual(xlin.get_attribute("value"), "")
        xlin.send_keys("7.5")
        b.find_element(By.ID, "save").click()
        self.wait(lambda: b.find_element(By.ID, "message").text == "saved")
        self.assertEqual(json.loads(self.server.call("GET", "/api/drivers/4"))["XLIN"], 7.5)
        self.assertEqual(b.find_element(By.CSS_SELECTOR, "input[name=XLIN]").get_attribute("value"), "7.5")
        self.shot_whole("workbench-driver-rated.png")

        b.get(self.server.base + "/reflex?code=4&pmax=150&flm=25&align=QB3&graph=max-spl")
        self.wait(lambda: len(self.curves()) >= 1)
        self.assertEqual(message(), "")
        self.assertIn("P_XLIN", self.results())
        self.shot_whole("workbench-reflex.png")

    def test_6_a_foreign_page_cannot_change_the_archive(self):
        # The browser holds the cookie; a write that names another origin is
        # refused whatever cookie comes with it.
        b = self.browser
        b.get(self.server.base + "/")
        status = b.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch('/api/import', {method: 'POST', body: 'code,model\\n7,X\\n', headers: {'Content-Type': 'text/plain'}})
              .then(r => done(r.status));""")
        self.assertEqual(status, 200)  # the page's own origin
        request = urllib.request.Request(self.server.base + "/api/drivers/7", method="DELETE",
                                         headers={"Origin": "http://evil.example", "If-Match": "*",
                                                  "Cookie": "tarvek_token_%s=%s" % (self.server.base.rsplit(":", 1)[1],
                                                                                    self.server.token)})
        with self.assertRaises(urllib.error.HTTPError) as refused:
            urllib.request.urlopen(request)
        self.assertEqual(refused.exception.code, 403)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
