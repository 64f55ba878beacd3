<?xml version="1.0" encoding="utf-8"?>
<!-- Sample promotion feed: the more-games catalogue, one carousel banner and one section of
     icons. -->
<listStoreDataRoot>
	<check>1</check>
	<arrayBanners>
		<bannerItem>
			<id>1</id>
			<name>com.velmora.seaworld</name>
			<img>http://127.0.0.1:8088/pictures/store_banner.png</img>
			<link_Android>market://details?id=com.velmora.seaworld</link_Android>
			<isLink>0</isLink>
			<bannerTitle>Sea World</bannerTitle>
		</bannerItem>
	</arrayBanners>
	<arraySections>
		<sectionItem>
			<id>1</id>
			<sectionTitle>More puzzles</sectionTitle>
			<section_Icons>
				<iconItem>
					<id>1</id>
					<name>com.velmora.rocketkid</name>
					<img>http://127.0.0.1:8088/pictures/icon_rocket.png</img>
					<link_Android>market://details?id=com.velmora.rocketkid</link_Android>
					<isLink>0</isLink>
					<iconTitle>Rocket Kid</iconTitle>
				</iconItem>
				<iconItem>
					<id>2</id>
					<name>com.velmora.seaworld</name>
					<img>http://127.0.0.1:8088/pictures/icon_whale.png</img>
					<link_Android>market://details?id=com.velmora.seaworld</link_Android>
					<isLink>0</isLink>
					<iconTitle>Sea World</iconTitle>
				</iconItem>
			</section_Icons>
		</sectionItem>
	</arraySections>
</listStoreDataRoot>
