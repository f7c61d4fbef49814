/*
 * Enters four Mikrosha classes in the object factory, each name paired with a creator that takes
 * no parameters. The timer's sound source is absent because the first 8255's circuit makes it
 * itself.
 */
#include "machines/mikrosha/MikroshaClasses.h"

#include "core/ObjectFactory.h"
#include "machines/mikrosha/MikroshaCore.h"
#include "machines/mikrosha/MikroshaPpi2Circuit.h"
#include "machines/mikrosha/MikroshaPpi8255Circuit.h"
#include "machines/mikrosha/MikroshaRenderer.h"

void registerMikroshaClasses(ObjectFactory& factory)
{
    factory.registerClass("MikroshaCore", createWithoutParams<MikroshaCore>);
    factory.registerClass("MikroshaRenderer", createWithoutParams<MikroshaRenderer>);
    factory.registerClass("MikroshaPpi8255Circuit", createWithoutParams<MikroshaPpi8255Circuit>);
    factory.registerClass("MikroshaPpi2Circuit", createWithoutParams<MikroshaPpi2Circuit>);
}
