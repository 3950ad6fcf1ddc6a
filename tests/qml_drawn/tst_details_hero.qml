import QtQuick
import QtTest
import Kestrovane.Theme
import Kestrovane.Details

// The detail header's pictures go through the image cache ("image://net/..."), with the request
// headers the page gives; without a backdrop the poster is blurred (sigma 28 overall) and enlarged
// 1.4 times, and nothing of it shows when there is a backdrop.
TestCase {
    id: tc
    name: "DetailsHero"
    when: windowShown
    width: 800
    height: 400

    Component {
        id: heroOf
        DetailsHero {
            width: 800
            windowWidth: 800
            title: "Night Train"
        }
    }

    function test_posterOnlyIsBlurredThroughTheCache() {
        const hero = createTemporaryObject(heroOf, tc.parent, { poster: "http://127.0.0.1:9/poster.jpg" })
        const blur = findChild(hero, "heroBlur")
        verify(blur)
        verify(blur.visible)
        verify(String(blur.source).startsWith("image://net/"), String(blur.source))
        compare(blur.sigma, 28)
        // Enlarged 1.4 times about the centre, over the whole block.
        fuzzyCompare(blur.scale / blur.factor, 1.4, 1e-9)
        fuzzyCompare(blur.width * blur.factor, hero.width, blur.factor)
        fuzzyCompare(blur.height * blur.factor, hero.height, blur.factor)
    }

    function test_pageHeadersAreKept() {
        // A page that knows the item's request headers passes its own source.
        const withHeaders = "image://net/aHR0cDovLzEyNy4wLjAuMTo5L3Bvc3Rlci5qcGc/VXNlci1BZ2VudApYCg"
        const hero = createTemporaryObject(heroOf, tc.parent, { poster: "http://127.0.0.1:9/poster.jpg",
                                                         posterSource: withHeaders })
        compare(String(findChild(hero, "heroBlur").source), withHeaders)
    }

    function test_backdropWins() {
        const hero = createTemporaryObject(heroOf, tc.parent, { poster: "http://127.0.0.1:9/poster.jpg",
                                                         backdrop: "http://127.0.0.1:9/backdrop.jpg" })
        const blur = findChild(hero, "heroBlur")
        verify(!blur.visible)
        compare(String(blur.source), "")
        verify(String(hero.backdropSource).startsWith("image://net/"))
    }

    function test_neitherPicture() {
        const hero = createTemporaryObject(heroOf, tc.parent, {})
        verify(!findChild(hero, "heroBlur").visible)
    }
}
