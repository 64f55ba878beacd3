<?xml version="1.0" encoding="utf-8"?>
<!-- Sample promotion feed: the promotion pop-up's banner, with a picture for each window shape,
     shown again every 24 hours. -->
<listBannerRoot>
	<check>1</check>
	<arrayBanner>
		<bannerItem>
			<id>1</id>
			<name>com.velmora.seaworld</name>
			<imgLandscape>http://127.0.0.1:8088/pictures/banner_wide.png</imgLandscape>
			<imgPortrait>http://127.0.0.1:8088/pictures/banner_tall.png</imgPortrait>
			<link_Android>market://details?id=com.velmora.seaworld</link_Android>
			<link_iOS>null</link_iOS>
			<link_Amazon>null</link_Amazon>
			<repeatTime>24</repeatTime>
			<exclusive>0</exclusive>
			<discount>0</discount>
		</bannerItem>
	</arrayBanner>
</listBannerRoot>
