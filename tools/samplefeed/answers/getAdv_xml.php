<?xml version="1.0" encoding="utf-8"?>
<!-- Sample promotion feed: the pictures of the main page's more-games tab, in turn. The last
     entry names this app itself, so the game leaves it out. -->
<listAdvRoot>
	<check>1</check>
	<arrayAdv>
		<advItem>
			<id>1</id>
			<name>com.velmora.rocketkid</name>
			<img>http://127.0.0.1:8088/pictures/rocket.png</img>
			<link_Android>market://details?id=com.velmora.rocketkid</link_Android>
			<link_iOS>null</link_iOS>
			<link_Amazon>null</link_Amazon>
			<displayTime>18</displayTime>
		</advItem>
		<advItem>
			<id>2</id>
			<name>com.velmora.seaworld</name>
			<img>http://127.0.0.1:8088/pictures/whale.png</img>
			<link_Android>market://details?id=com.velmora.seaworld</link_Android>
			<link_iOS>null</link_iOS>
			<link_Amazon>null</link_Amazon>
			<displayTime>18</displayTime>
		</advItem>
		<advItem>
			<id>3</id>
			<name>com.velmora.quintaro</name>
			<img>http://127.0.0.1:8088/pictures/rocket.png</img>
			<link_Android>market://details?id=com.velmora.quintaro</link_Android>
			<link_iOS>null</link_iOS>
			<link_Amazon>null</link_Amazon>
			<displayTime>18</displayTime>
		</advItem>
	</arrayAdv>
</listAdvRoot>
